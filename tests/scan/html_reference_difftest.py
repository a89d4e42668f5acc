#!/usr/bin/python3
"""Compares skeinly-scan's references of HTML documents with an HTML5 parser's.

For each document, `skeinly-scan --json FILE` lists links and images; the
parser (html_reference_oracle.py, html5lib underneath) gives what its
elements and attributes hold under the same kinds. Per list, both sides must
name the same URLs (ASCII white space around them aside); for each URL the
scan's kinds must be among the parser's, the kind of its first occurrence
included (the scan keeps the first of each written text); and no written
text may be listed twice.

  --fixtures DIR   every DIR/*.html; where DIR/NAME.expected exists (the
                   hand-checked references, one JSON line each, in document
                   order), the parser must give exactly that first.
  --manuals PKG... every HTML page the installed Debian packages PKG hold;
                   prints, per package, the references each side finds.
                   Exit status 77 (skipped) when a package is not installed.

Exit status 0 when every document agrees, 1 otherwise, with the differences
of each document printed.
"""
import argparse
import collections
import concurrent.futures
import glob
import json
import os
import subprocess
import sys

# The oracle is imported from the source tree, which stays free of caches.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import html_reference_oracle as oracle  # noqa: E402

LISTS = ("links", "images")
SHOWN_PER_DIFFERENCE = 12


def ScanEntries(scan, path):
    """The scan's references of one document as (list, kind, url, written
    text), or an error message."""
    result = subprocess.run([scan, "--json", path], capture_output=True)
    if result.returncode not in (0, 1):
        return None, (f"skeinly-scan exited with {result.returncode}: "
                      f"{result.stderr.decode(errors='replace').strip()}")
    try:
        report = json.loads(result.stdout)
    except ValueError as error:
        return None, f"skeinly-scan printed no JSON ({error})"
    entries = []
    for list_name in LISTS:
        for entry in report.get(list_name, []):
            written = entry["reference"]
            url = entry.get("url", written)
            entries.append((list_name, entry.get("kind"), oracle.Strip(url), written))
    return entries, None


def Show(text):
    return json.dumps(text, ensure_ascii=False)


def _Named(kinds):
    return ", ".join(k for k in dict.fromkeys(kinds) if k is not None)


def _Kinds(kinds):
    named = _Named(kinds)
    return f" ({named})" if named else ""


def _Limited(lines):
    if len(lines) <= SHOWN_PER_DIFFERENCE:
        return lines
    return lines[:SHOWN_PER_DIFFERENCE] + [
        f"... and {len(lines) - SHOWN_PER_DIFFERENCE} more"]


def Differences(scan_entries, references):
    """What the scan's entries and the parser's references disagree on, as
    lines for people."""
    lines = []
    kindless = sum(1 for entry in scan_entries if entry[1] is None)
    if kindless:
        lines.append(f"  the scan gives no kind for {kindless} of its "
                     f"{len(scan_entries)} entries")
    for list_name in LISTS:
        parser_kinds = collections.OrderedDict()
        for reference in references:
            if reference.list == list_name:
                parser_kinds.setdefault(reference.url, []).append(reference.kind)
        scan_kinds = collections.OrderedDict()
        written_count = collections.Counter()
        for entry_list, kind, url, written in scan_entries:
            if entry_list == list_name:
                scan_kinds.setdefault(url, []).append(kind)
                written_count[written] += 1

        missing = [Show(url) + _Kinds(kinds)
                   for url, kinds in parser_kinds.items() if url not in scan_kinds]
        extra = [Show(url) + _Kinds(kinds)
                 for url, kinds in scan_kinds.items() if url not in parser_kinds]
        kinds = []
        for url, kinds_here in scan_kinds.items():
            if url not in parser_kinds or None in kinds_here:
                continue
            expected = parser_kinds[url]
            wrong = [k for k in dict.fromkeys(kinds_here) if k not in expected]
            if wrong or expected[0] not in kinds_here:
                kinds.append(f"{Show(url)}: the scan says {_Named(kinds_here)}; "
                             f"the parser {_Named(expected)} (first: {expected[0]})")
        twice = [f"{Show(written)} ({count} times)"
                 for written, count in written_count.items() if count > 1]
        for title, found in (("only the parser finds", missing),
                             ("only the scan lists", extra),
                             ("kinds differ", kinds),
                             ("the scan lists one written text more than once", twice)):
            if found:
                lines.append(f"  {list_name}, {title}:")
                lines.extend("    " + line for line in _Limited(found))
    return lines


def ReadExpected(path):
    with open(path, encoding="utf-8") as f:
        return [oracle.Reference(*json.loads(line)) for line in f if line.strip()]


def CompareDocument(scan, path, expected_path=None):
    """(lines for people, references the parser finds, entries the scan
    lists); no lines when the document agrees."""
    with open(path, "rb") as f:
        references = oracle.References(f.read())
    lines = []
    if expected_path and os.path.exists(expected_path):
        expected = ReadExpected(expected_path)
        if references != expected:
            lines.append(f"  the parser disagrees with {os.path.basename(expected_path)} "
                         "(hand-checked): fix the oracle or the expectation")
            for gone in [r for r in expected if r not in references]:
                lines.append(f"    expected, not given: {list(gone)}")
            for new in [r for r in references if r not in expected]:
                lines.append(f"    given, not expected: {list(new)}")
            if not lines[1:]:
                lines.append("    the same references in another order")
    entries, error = ScanEntries(scan, path)
    if error:
        lines.append("  " + error)
        return lines, references, []
    lines.extend(Differences(entries, references))
    return lines, references, entries


def CompareAll(scan, jobs):
    """Runs CompareDocument over (path, expected path) jobs in parallel;
    returns (path, result) in the jobs' order."""
    with concurrent.futures.ProcessPoolExecutor(max_workers=Workers()) as pool:
        futures = [pool.submit(CompareDocument, scan, path, expected)
                   for path, expected in jobs]
        return [(path, future.result()) for (path, _), future in zip(jobs, futures)]


def Workers():
    return max(1, min(6, len(os.sched_getaffinity(0))))


def Report(path, lines):
    if lines:
        print(f"DIFFERS {path}")
        for line in lines:
            print(line)
    return not lines


def RunFixtures(scan, folder):
    paths = sorted(glob.glob(os.path.join(folder, "*.html")))
    if not paths:
        print(f"no fixtures in {folder}")
        return 1
    jobs = [(p, os.path.splitext(p)[0] + ".expected") for p in paths]
    agreeing = 0
    for path, (lines, _, _) in CompareAll(scan, jobs):
        agreeing += Report(os.path.basename(path), lines)
    print(f"{agreeing} of {len(paths)} fixtures agree")
    return 0 if agreeing == len(paths) else 1


def PackagePages(package):
    """The HTML pages an installed Debian package holds, or None when it is
    not installed."""
    result = subprocess.run(["dpkg-query", "-L", package], capture_output=True,
                            text=True)
    if result.returncode != 0:
        return None
    return sorted(p for p in result.stdout.splitlines()
                  if p.lower().endswith((".html", ".htm")) and os.path.isfile(p))


def _Distinct(pairs):
    return len(set(pairs))


def RunManuals(scan, packages):
    pages = {package: PackagePages(package) for package in packages}
    absent = [p for p, found in pages.items() if found is None]
    if absent:
        print(f"skipped: not installed: {' '.join(absent)} "
              "(scripts/deps.sh test installs them)")
        return 77
    all_agree = True
    summary = []
    for package in packages:
        results = CompareAll(scan, [(p, None) for p in pages[package]])
        parser_count = scan_count = agreeing = 0
        for path, (lines, references, entries) in results:
            agreeing += Report(path, lines)
            parser_count += _Distinct((r.list, r.url) for r in references)
            scan_count += len(entries)
        all_agree = all_agree and agreeing == len(results)
        summary.append(f"{package}: {len(results)} pages, {agreeing} agree; "
                       f"references: parser {parser_count}, scan {scan_count}")
    for line in summary:
        print(line)
    return 0 if all_agree else 1


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--scan", required=True, help="the skeinly-scan program")
    group = parser.add_mutually_exclusive_group(required=True)
    group.add_argument("--fixtures", metavar="DIR")
    group.add_argument("--manuals", nargs="+", metavar="PKG")
    args = parser.parse_args()
    if args.fixtures:
        return RunFixtures(args.scan, args.fixtures)
    return RunManuals(args.scan, args.manuals)


if __name__ == "__main__":
    sys.exit(main())
