#!/usr/bin/python3
"""Checks through AT-SPI that a screen reader finds the main window's buttons,
lists and list entries, and reads the entries' status words and the document
they belong to; that it
reads every figure of "WEB Info", also after a click on another rate; that
a checked remote link reads its verdict in words; and that the "Site check"
window, opened with F7, reads its progress (also mid-check), its counts of
each kind and its findings table cell by cell under its headings; that the
drive and type boxes are named by their role and still read their value;
and that the link list's context menu, opened from the keyboard, is in the
tree with its items.

    a11y_check.py HARNESS SITE_FOLDER

Run inside a D-Bus session with an X display (scripts/with-xvfb.sh)."""
import contextlib
import os
import subprocess
import sys
import time

import pyatspi

BUTTONS = ["Edit HTML", "Edit TEXT", "WEB Info", "Browse", "Config",
           "View Image", "Edit Image", "Attributes", "Apply", "Cancel"]
LISTS = ["Links", "Images", "Files", "Folders"]
LINKS = [("about.htm", "file found"), ("missing.htm", "file missing"),
         ("http://example.com/", "not a local file"),
         ("Sub/Page.htm",
          "works only here: a web server will not find it; the file is sub/page.htm")]
IMAGES = [("img/paper.gif", "background: file found"), ("img/logo.gif", "file found"),
          ("img/gone.png", "file missing")]


def find_app(name, timeout=20.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name:
                frames = [app.getChildAtIndex(j) for j in range(app.childCount)]
                if any(f is not None and f.name.startswith("Vantrel Skeinly")
                       for f in frames):
                    return app
        time.sleep(0.2)
    return None


def label_of(node):
    """The name a screen reader speaks for a combo box: its label's."""
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            return relation.getTarget(0).name
    return node.name


def all_nodes(root):
    return pyatspi.findAllDescendants(root, lambda node: True)


INFO_TITLE = "Estimated Size/Time to WEB Recipient"


def wait_for(find, timeout=10.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = find()
        if found:
            return found
        time.sleep(0.1)
    return find()


def seconds_caption(total_bytes, rate):
    """The transfer time as the window writes it: "0.16 secs", "10. secs"."""
    hundredths = (total_bytes * 8 * 100 * 2 + rate) // (2 * rate)
    fraction = ("%02d" % (hundredths % 100)).rstrip("0")
    return "%d.%s secs" % (hundredths // 100, fraction)


def verdict(total_bytes, rate):
    seconds = total_bytes * 8 / rate
    for limit, words in ((10, "Great Performance, Good Work!"),
                         (20, "Adequate Performance, Try Harder!"),
                         (30, "Mediocre Performance, Needs Work!")):
        if seconds <= limit:
            return words
    return "Poor Performance, Redesign?"


def check_info(app, buttons, site, failures):
    """Opens WEB Info on index.htm and reads its figures by their captions."""
    document = os.path.getsize(os.path.join(site, "index.htm"))
    images = sum(os.path.getsize(os.path.join(site, "img", name))
                 for name in ("paper.gif", "logo.gif"))  # gone.png counts 0
    total = document + images
    buttons[0].queryAction().doAction(0)
    dialog = top_window(app, INFO_TITLE)
    if dialog is None:
        failures.append("WEB Info did not open")
        return
    nodes = all_nodes(dialog)

    def spoken(description):
        # A figure's description may go on to say what it counts
        # ("Transfer time, counting ...").
        hits = [n for n in nodes if n.description == description or
                n.description.startswith(description + ", ")]
        return hits[0].name.strip() if hits else None

    expected = [("Document", "index.htm"),
                ("Document size", "%d bytes" % document),
                ("Images", "3"),
                ("Images size", "%d bytes" % images),
                ("Transfer time", seconds_caption(total, 28800)),
                ("Verdict", verdict(total, 28800))]
    for description, value in expected:
        got = spoken(description)
        if got != value:
            failures.append("WEB Info %s reads %r, expected %r"
                            % (description, got, value))
    labelled = [n for n in nodes if n.description == "Document"]
    if labelled and label_of(labelled[0]) != "HTML":
        failures.append("the document's name is not labelled by its caption")

    slow = [n for n in nodes if n.getRoleName() == "radio button" and
            n.name == "9600 bits per second"]
    if not slow:
        failures.append("no rate 9600 bits per second")
        return
    # A screen reader's first action on a radio button checks it without a
    # click; the time must follow all the same.
    slow[0].queryAction().doAction(0)
    want = seconds_caption(total, 9600)
    got = wait_for(lambda: spoken("Transfer time") == want and want)
    if not got:
        failures.append("after the 9600 click the time reads %r, expected %r"
                        % (spoken("Transfer time"), want))
    if spoken("Verdict") != verdict(total, 28800):
        failures.append("the verdict changed with the rate")


def list_entries(app, name):
    """(name, description) of each entry of the list `name`."""
    found = [n for n in all_nodes(app)
             if n.getRoleName() == "list" and n.name == name]
    if not found:
        return None
    return [(n.name, n.description) for n in all_nodes(found[0])
            if n.getRoleName() == "list item"]


def start_harness(harness, site, *extra, stdin=None):
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    return subprocess.Popen([harness, site, *extra], env=env,
                            stdin=stdin, stdout=subprocess.PIPE)


@contextlib.contextmanager
def harness_app(harness, site, mode, failures):
    """The harness started in `mode` as seen on the bus (None when it did not
    start or is not there), and its process, whose standard input is a pipe;
    it is stopped on leaving."""
    proc = start_harness(harness, site, mode, stdin=subprocess.PIPE)
    try:
        if proc.stdout.readline().strip() != b"ready":
            failures.append("the harness with %s did not start" % mode)
            yield None, proc
            return
        app = find_app(os.path.basename(harness))
        if app is None:
            failures.append("the harness with %s is not on the "
                            "accessibility bus" % mode)
        yield app, proc
    finally:
        proc.terminate()
        proc.wait(timeout=10)


def top_window(app, title):
    """The window of `app` titled `title`, once it shows."""
    found = wait_for(lambda: [app.getChildAtIndex(i)
                              for i in range(app.childCount)
                              if app.getChildAtIndex(i) is not None and
                              app.getChildAtIndex(i).name == title])
    return found[0] if found else None


def check_remote(harness, site, failures):
    """The harness with its remote links checked: the broken one says so."""
    with harness_app(harness, site, "--remote", failures) as (app, _):
        if app is None:
            return
        expected = [(name, "broken (404 Not Found)"
                     if name.startswith("http") else words)
                    for name, words in LINKS]
        got = list_entries(app, "Links")
        if got != expected:
            failures.append("checked Links entries %r, expected %r"
                            % (got, expected))


MENU_ITEMS = ["New document from this link\u2026", "Check remote links",
              "Check remote links again"]


def check_menu(harness, site, failures):
    """The harness with the link list's menu open: a screen reader walking
    the tree from the application finds the menu and its items."""
    with harness_app(harness, site, "--menu", failures) as (app, _):
        if app is None:
            return

        def menus():
            return [app.getChildAtIndex(i) for i in range(app.childCount)
                    if app.getChildAtIndex(i) is not None and
                    app.getChildAtIndex(i).getRoleName() == "popup menu"]

        found = wait_for(menus)
        if not found:
            failures.append("no open menu among the application's children")
            return
        items = [n.name for n in all_nodes(found[0])
                 if n.getRoleName() == "menu item"]
        if items != MENU_ITEMS:
            failures.append("the link menu's items read %r, expected %r"
                            % (items, MENU_ITEMS))


def check_combos(nodes, failures):
    """Each box is named by its role, labelled so too, and its value is the
    selected entry of its list (and the text of an editable one's field)."""
    for name, value, editable in (("Drives", "/", False),
                                  ("Document type", "HTML Document (*.ht*)",
                                   True)):
        combos = [n for n in nodes
                  if n.getRoleName() == "combo box" and n.name == name]
        if not combos or label_of(combos[0]) != name:
            failures.append("no combo box named and labelled %s among %r"
                            % (name, [(n.name, label_of(n)) for n in nodes
                                      if n.getRoleName() == "combo box"]))
            continue
        inside = all_nodes(combos[0])
        selected = [n.name for n in inside if n.getRoleName() == "list item"
                    and n.getState().contains(pyatspi.STATE_SELECTED)]
        if selected != [value]:
            failures.append("%s reads %r as its selected entry, expected %r"
                            % (name, selected, value))
        texts = [n.queryText().getText(0, -1) for n in inside
                 if n.getRoleName() == "text"]
        if editable and texts != [value]:
            failures.append("%s's text field reads %r, expected %r"
                            % (name, texts, value))


SITE_TITLE = "Site check"
HEADINGS = ["Kind", "Reference", "Document", "Line", "What to do"]
# Documents of the fixture site the check reads: hidden files and folders
# are not among them.
SITE_DOCUMENTS = 4
# (kind, count) the counts line and the kind filter must both read.
SITE_COUNTS = [("Missing file", 2), ("Works only here", 1),
               ("Remote, not checked", 1)]


def line_of(path, text):
    with open(path, encoding="latin-1") as f:
        for number, line in enumerate(f, 1):
            if text in line:
                return number
    return None


def check_progress(nodes, done, total, when, failures):
    """The progress bar reads `done` of `total` as a value and in words."""
    bars = [n for n in nodes if n.getRoleName() == "progress bar"]
    if not bars:
        failures.append("no progress bar in the site check %s" % when)
        return
    bar = bars[0]
    value = bar.queryValue()
    if (value.currentValue, value.maximumValue) != (done, total):
        failures.append("%s the progress reads %r of %r, expected %d of %d"
                        % (when, value.currentValue, value.maximumValue,
                           done, total))
    words = "%d of %d documents" % (done, total)
    if words not in (bar.name, bar.description):
        failures.append("%s the progress says %r / %r, not %r"
                        % (when, bar.name, bar.description, words))


def check_site(harness, site, failures):
    """F7 opens the Site check window. The harness's check holds after its
    first document: meanwhile a screen reader reads how far it is and finds
    Cancel; once it is let go and ends, it reads the progress, the counts and
    the findings' cells."""
    with harness_app(harness, site, "--site", failures) as (app, proc):
        if app is None:
            return
        window = top_window(app, SITE_TITLE)
        if window is None:
            failures.append("no window %r on the bus" % SITE_TITLE)
            return
        if window.getRoleName() != "frame":
            failures.append("the site check window is a %r, not a frame"
                            % window.getRoleName())
        clear = [n for n in all_nodes(window)
                 if n.getRoleName() == "push button" and
                 n.name == "Clear the filter"]
        if not clear:
            failures.append("the filter's clear button has no name: %r"
                            % [n.name for n in all_nodes(window)
                               if n.getRoleName() == "push button"])

        def described(description):
            hits = [n for n in all_nodes(window)
                    if n.description == description]
            return hits[0] if hits else None

        def status():
            node = described("Check status")
            return node.name if node is not None else None

        held = "1 of %d documents checked" % SITE_DOCUMENTS
        if not wait_for(lambda: status() == held, 30.0):
            failures.append("mid-check the status reads %r, expected %r"
                            % (status(), held))
        else:
            nodes = all_nodes(window)
            check_progress(nodes, 1, SITE_DOCUMENTS, "mid-check", failures)
            cancel = [n for n in nodes if n.getRoleName() == "push button"
                      and n.name == "Cancel"]
            if not cancel or not cancel[0].getState().contains(
                    pyatspi.STATE_SENSITIVE):
                failures.append("mid-check no Cancel button to press")
        proc.stdin.write(b"go\n")
        proc.stdin.flush()

        done = "%d documents in" % SITE_DOCUMENTS
        if not wait_for(lambda: (status() or "").startswith(done), 30.0):
            failures.append("the check status reads %r, expected %r..."
                            % (status(), done))
            return
        nodes = all_nodes(window)
        check_progress(nodes, SITE_DOCUMENTS, SITE_DOCUMENTS, "at the end",
                       failures)

        counts = described("Findings of each kind")
        spoken = counts.name if counts is not None else ""
        combos = [n for n in nodes if n.getRoleName() == "combo box" and
                  label_of(n) == "Kind:"]
        if not combos:
            failures.append("no combo box labelled Kind: among %r"
                            % [label_of(n) for n in nodes
                               if n.getRoleName() == "combo box"])
        if not [n for n in nodes if n.getRoleName() == "text" and
                label_of(n) == "Containing:"]:
            failures.append("no text filter labelled Containing:")
        entries = ([n.name for n in all_nodes(combos[0])
                    if n.getRoleName() in ("list item", "menu item")]
                   if combos else [])
        for kind, count in SITE_COUNTS:
            if not [part for part in spoken.split("; ")
                    if part.startswith("%s: %d " % (kind, count))]:
                failures.append("the counts read %r, without %s: %d ..."
                                % (spoken, kind, count))
            if "%s (%d)" % (kind, count) not in entries:
                failures.append("the kind filter offers %r, without %s (%d)"
                                % (entries, kind, count))

        tables = [n for n in nodes
                  if n.getRoleName() == "table" and n.name == "Findings"]
        if not tables:
            failures.append("no table Findings in the site check")
            return
        table = tables[0].queryTable()
        headings = [table.getColumnDescription(c)
                    for c in range(table.nColumns)]
        header_cells = [table.getColumnHeader(c) for c in range(table.nColumns)]
        header_names = [h.name if h is not None else None
                        for h in header_cells]
        if headings != HEADINGS or header_names != HEADINGS:
            failures.append("the table's headings read %r / %r"
                            % (headings, header_names))
        rows = [tuple(table.getAccessibleAt(r, c).name for c in range(4))
                for r in range(table.nRows)]
        for reference in ("missing.htm", "img/gone.png"):
            want = ("Missing file", reference, "index.htm",
                    str(line_of(os.path.join(site, "index.htm"),
                                '"%s"' % reference)))
            if want not in rows:
                failures.append("no finding row %r among %r" % (want, rows))


def main():
    harness, site = sys.argv[1], sys.argv[2]
    proc = start_harness(harness, site)
    failures = []
    try:
        if proc.stdout.readline().strip() != b"ready":
            print("harness did not start")
            return 1
        app = find_app(os.path.basename(harness))
        if app is None:
            print("the window is not on the accessibility bus")
            return 1
        nodes = all_nodes(app)
        main_windows = [app.getChildAtIndex(i) for i in range(app.childCount)
                        if app.getChildAtIndex(i) is not None and
                        app.getChildAtIndex(i).name.startswith(
                            "Vantrel Skeinly")]
        for frame in main_windows:
            if frame.getRoleName() != "frame":
                failures.append("the main window is a %r, not a frame"
                                % frame.getRoleName())

        def named(role, name):
            return [n for n in nodes
                    if n.getRoleName() == role and n.name == name]

        for caption in BUTTONS:
            if not named("push button", caption):
                failures.append("no button " + caption)
        check_combos(nodes, failures)
        for name in LISTS:
            if not named("list", name):
                failures.append("no list " + name)
        for name, expected in (("Links", LINKS), ("Images", IMAGES)):
            found = named("list", name)
            if not found:
                continue
            items = [n for n in all_nodes(found[0])
                     if n.getRoleName() == "list item"]
            got = [(n.name, n.description) for n in items]
            if got != expected:
                failures.append("%s entries %r, expected %r" % (name, got, expected))
            # Whose entries they are, as the caption over the lists says.
            if found[0].description != "%s of index.htm" % name:
                failures.append("the list %s is described as %r"
                                % (name, found[0].description))
        if not named("label", "Images and links of index.htm"):
            failures.append("no caption names the listed document")
        files = named("list", "Files")
        if files:
            got = [n.name for n in all_nodes(files[0])
                   if n.getRoleName() == "list item"]
            if got != ["about.htm", "Data.HTML", "index.htm"]:
                failures.append("Files entries %r" % got)
        info = named("push button", "WEB Info")
        if info:
            check_info(app, info, site, failures)
    finally:
        proc.terminate()
        proc.wait(timeout=10)
    check_remote(harness, site, failures)
    check_site(harness, site, failures)
    check_menu(harness, site, failures)
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print("all controls and entries found")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
