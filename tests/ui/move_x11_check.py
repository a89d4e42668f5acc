#!/usr/bin/python3
"""Moves files of a copy of the fixture site from the main window, on a real X
server, as a user does: a rename from the file list's context menu, a file
dragged onto a folder of the folder list, each agreed to in the preview, then
Ctrl+Z. A screen reader reads the preview's list line by line, each line told
by its file and line number.

    move_x11_check.py HARNESS SITE_FOLDER

Run inside a D-Bus session with an X display and a window manager
(scripts/with-xvfb.sh)."""
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi
from gi.repository import GLib

PREVIEW_TITLE = "Links follow the move"


def wait_for(find, timeout=15.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = find()
        if found:
            return found
        time.sleep(0.1)
    return find()


def find_app(name):
    def found():
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name and app.childCount > 0:
                return app
        return None
    return wait_for(found, 20.0)


def all_nodes(root):
    return pyatspi.findAllDescendants(root, lambda node: True)


def top_window(app, title):
    return wait_for(lambda: next(
        (app.getChildAtIndex(i) for i in range(app.childCount)
         if app.getChildAtIndex(i) is not None and
         app.getChildAtIndex(i).name == title), None))


def list_item(app, list_name, item_name):
    for node in all_nodes(app):
        if node.getRoleName() == "list" and node.name == list_name:
            for item in all_nodes(node):
                if item.getRoleName() == "list item" and item.name == item_name:
                    return item
    return None


def centre(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x + box.width // 2, box.y + box.height // 2


def locate(app, list_name, item_name):
    """The centre of an entry on the screen, once the list shows it. A list
    read again (as after a move, and when the folder watch sees the change)
    gives its entries anew: a node found a moment before may be gone."""
    def found():
        try:
            item = list_item(app, list_name, item_name)
            return centre(item) if item is not None else None
        except (NotImplementedError, AttributeError, GLib.GError):
            # The entry went while the list was read ("No such object
            # path"): look again.
            return None
    return wait_for(found)


def xdotool(*args):
    subprocess.run(["xdotool", *[str(a) for a in args]], check=True)


def tree(root):
    """Every file under `root` by its relative path, with a hash of its bytes."""
    files = {}
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, root)] = hashlib.sha256(
                    f.read()).hexdigest()
    return files


def read(root, relative):
    with open(os.path.join(root, relative), "rb") as f:
        return f.read()


def preview_rows(app, failures, when):
    """The preview's list as a screen reader reads it: (line, description)."""
    window = top_window(app, PREVIEW_TITLE)
    if window is None:
        failures.append("%s: no preview window" % when)
        return None, []
    lists = wait_for(lambda: [n for n in all_nodes(window)
                              if n.getRoleName() == "list" and
                              n.name == "Changes"])
    if not lists:
        failures.append("%s: the preview has no list Changes" % when)
        return window, []
    return window, [(n.name, n.description) for n in all_nodes(lists[0])
                    if n.getRoleName() == "list item"]


def okay(window):
    buttons = [n for n in all_nodes(window)
               if n.getRoleName() == "push button" and n.name == "Okay"]
    buttons[0].queryAction().doAction(0)


def main():
    harness, fixture = sys.argv[1], sys.argv[2]
    failures = []
    with tempfile.TemporaryDirectory(prefix="skeinly-moves-") as temp:
        site = os.path.join(temp, "site")
        shutil.copytree(fixture, site)
        env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        proc = subprocess.Popen([harness, site, "--active"], env=env,
                                stdout=subprocess.PIPE)
        try:
            if proc.stdout.readline().strip() != b"ready":
                print("the harness did not start")
                return 1
            app = find_app(os.path.basename(harness))
            if app is None:
                print("the harness is not on the accessibility bus")
                return 1
            check_moves(app, site, failures)
        finally:
            proc.terminate()
            proc.wait(timeout=10)
    for failure in failures:
        print("FAIL:", failure)
    if not failures:
        print("renamed, moved by dragging, previewed and undone")
    return 1 if failures else 0


def check_moves(app, site, failures):
    # Rename about.htm from the file list's context menu.
    about = locate(app, "Files", "about.htm")
    if about is None:
        failures.append("no entry about.htm in the list Files")
        return
    x, y = about
    xdotool("mousemove", x, y, "click", "3")
    time.sleep(0.5)
    xdotool("key", "Down", "Return")  # Rename…, the first item
    time.sleep(0.5)
    xdotool("key", "ctrl+a")
    xdotool("type", "about2.htm")
    xdotool("key", "Return")
    window, rows = preview_rows(app, failures, "rename")
    if window is None:
        return
    # index.htm names about.htm on its lines 5 and 9.
    for line in (5, 9):
        for mark, words in (("-", "removed"), ("+", "written instead")):
            want = "line %d of index.htm, %s" % (line, words)
            hits = [name for name, description in rows
                    if description == want and name.startswith(mark)]
            if not hits:
                failures.append("the preview reads no %r line among %r"
                                % (want, rows))
            elif ("about2.htm" in hits[0]) != (mark == "+"):
                failures.append("the %r line reads %r" % (want, hits[0]))
    if ("index.htm", "changes in index.htm") not in rows:
        failures.append("the preview names no file: %r" % rows[:2])
    okay(window)
    if not wait_for(lambda: os.path.exists(os.path.join(site, "about2.htm"))):
        failures.append("Okay did not rename about.htm")
        return
    if b'HREF="about2.htm"' not in read(site, "index.htm"):
        failures.append("index.htm does not follow the rename")
    renamed = tree(site)

    # Drag about2.htm onto the folder sub.
    page = locate(app, "Files", "about2.htm")
    folder = locate(app, "Folders", "sub")
    if page is None or folder is None:
        failures.append("the lists show no about2.htm or no sub")
        return
    (x, y), (to_x, to_y) = page, folder
    xdotool("mousemove", x, y)
    xdotool("mousedown", "1")
    for step in range(1, 11):
        xdotool("mousemove", x + (to_x - x) * step // 10,
                y + (to_y - y) * step // 10)
        time.sleep(0.05)
    xdotool("mouseup", "1")
    window, rows = preview_rows(app, failures, "drag")
    if window is None:
        return
    if ("about2.htm \u2192 sub/about2.htm",
            "changes in about2.htm, which becomes sub/about2.htm") not in rows:
        failures.append("the drag's preview does not name the move: %r"
                        % rows)
    # Return presses Okay.
    xdotool("key", "Return")
    if not wait_for(lambda: os.path.exists(
            os.path.join(site, "sub", "about2.htm"))):
        failures.append("the drop did not move about2.htm into sub")
        return

    # Ctrl+Z in the main window takes the last move back, byte for byte.
    time.sleep(0.5)
    xdotool("key", "ctrl+z")
    if not wait_for(lambda: tree(site) == renamed):
        failures.append("Ctrl+Z did not give the tree back as it was "
                        "before the drag")


if __name__ == "__main__":
    sys.exit(main())
