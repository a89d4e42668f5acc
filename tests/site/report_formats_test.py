#!/usr/bin/env python3
"""Reads skeinly-scan's machine reports of a fixture site with readers that
are not ours.

The JSON report is validated against the schema file that is installed with
the program; the JUnit XML is read with junitparser; the SARIF log is
validated against the properties SARIF 2.1.0 requires, and each result's
region is looked up in its document, where the reference must begin; the
Markdown tables must keep their columns whatever the references hold.

Exit status 77 (skipped) when Debian's python3-jsonschema or
python3-junitparser is not installed.
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

try:
    import jsonschema
    import junitparser
except ImportError as missing:
    print("skipped: %s" % missing)
    sys.exit(77)

GIF_1X1 = b"GIF89a\x01\x00\x01\x00\x00\x00\x00;"

# Each document of the site, and the finding kinds it holds: a missing file
# (with a pipe and a star in its name, and after non-ASCII text on its line,
# so the column counts characters), a missing anchor, a link that works only
# here, an image without ALT or size, a document nobody links to.
SITE = {
    "index.htm": '<a href="about.htm">About</a>\n'
                 '<p>Caf\u00e9 \u00fcber <a href="gone|*.htm">x</a>\n'
                 '<a href="About.htm#team">t</a> <img src="img/a.gif">\n',
    "about.htm": '<a href="index.htm">home</a>\n',
    "news/old.htm": '<p>nobody links here</p>',
    "img/a.gif": GIF_1X1,
}


def write_site(root):
    for name, data in SITE.items():
        path = os.path.join(root, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data if isinstance(data, bytes) else data.encode())


class Checks:
    def __init__(self):
        self.failures = 0

    def expect(self, condition, what):
        if not condition:
            print("FAIL: " + what)
            self.failures += 1


def scan(binary, site, *options):
    run = subprocess.run([binary, "--site", site, *options],
                         capture_output=True)
    return run.returncode, run.stdout, run.stderr.decode()


def check_json(checks, binary, site, schema_path):
    with open(schema_path) as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    status, out, err = scan(binary, site, "--format", "json")
    checks.expect(status == 1 and err == "", "json: status %d, %r" % (status, err))
    report = json.loads(out)
    errors = list(jsonschema.Draft202012Validator(schema).iter_errors(report))
    for error in errors:
        print("FAIL: json: %s at %s" % (error.message, list(error.path)))
    checks.failures += len(errors)
    checks.expect(report["format"] == 1, "json: format 1")
    # The schema must catch what a consumer would trip over.
    broken = json.loads(out)
    del broken["findings"]["orphan"]
    broken["weights"][0]["seconds"] = "5"
    checks.expect(len(list(jsonschema.Draft202012Validator(schema)
                           .iter_errors(broken))) == 2,
                  "json: the schema tells a missing kind and a wrong type")


def check_junit(checks, binary, site, scratch):
    target = os.path.join(scratch, "report.xml")
    forms = [([], {"missing-file", "missing-anchor", "works-only-here"}),
             (["--fail-on", "none"], set()),
             (["--fail-on", "orphan,image-without-alt"],
              {"orphan", "image-without-alt"})]
    for options, failing in forms:
        status, out, err = scan(binary, site, "--format", "junit",
                                "-o", target, *options)
        checks.expect(out == b"" and err == "",
                      "junit %s: nothing printed" % options)
        checks.expect(status == (1 if failing else 0),
                      "junit %s: status %d" % (options, status))
        xml = junitparser.JUnitXml.fromfile(target)
        suites = list(xml)
        checks.expect(len(suites) == 1, "junit: one suite")
        cases = {case.name: case for case in suites[0]}
        checks.expect(set(cases) == {"index.htm", "about.htm", "news/old.htm"},
                      "junit %s: a case per document, got %s"
                      % (options, sorted(cases)))
        kinds = set()
        failed = 0
        for case in cases.values():
            for result in case.result:
                checks.expect(isinstance(result, junitparser.Failure),
                              "junit: only failures")
                kinds.add(result.type)
                failed += 1
        checks.expect(kinds == failing,
                      "junit %s: failures of %s, want %s"
                      % (options, sorted(kinds), sorted(failing)))
        checks.expect(suites[0].failures == failed,
                      "junit %s: the suite counts %d failures, holds %d"
                      % (options, suites[0].failures, failed))
        checks.expect(suites[0].tests == len(cases), "junit: tests counted")
    # The places of a failure name the document, line and reference.
    scan(binary, site, "--format", "junit", "-o", target)
    xml = junitparser.JUnitXml.fromfile(target)
    index = [c for c in list(xml)[0] if c.name == "index.htm"][0]
    texts = {r.type: r.text for r in index.result}
    checks.expect(texts.get("missing-file") == "index.htm:2:23  gone|*.htm",
                  "junit: the missing file's place, got %r"
                  % texts.get("missing-file"))


def check_sarif(checks, binary, site, schema_path):
    with open(schema_path) as f:
        schema = json.load(f)
    status, out, err = scan(binary, site, "--format", "sarif")
    checks.expect(status == 1 and err == "", "sarif: status %d" % status)
    log = json.loads(out)
    validator = jsonschema.Draft202012Validator(
        schema, format_checker=jsonschema.Draft202012Validator.FORMAT_CHECKER)
    for error in validator.iter_errors(log):
        print("FAIL: sarif: %s at %s" % (error.message, list(error.path)))
        checks.failures += 1
    run = log["runs"][0]
    rules = run["tool"]["driver"]["rules"]
    base = run["originalUriBaseIds"]["SITE"]["uri"]
    checks.expect(base == "file://" + site, "sarif: the base is the site")
    checks.expect(run["columnKind"] == "unicodeCodePoints", "sarif: columns")
    seen = set()
    for result in run["results"]:
        rule = rules[result["ruleIndex"]]
        checks.expect(rule["id"] == result["ruleId"],
                      "sarif: ruleIndex names the rule")
        checks.expect(result["level"] == rule["defaultConfiguration"]["level"],
                      "sarif: level as the rule's")
        place = result["locations"][0]["physicalLocation"]
        document = place["artifactLocation"]["uri"]
        seen.add((result["ruleId"], document))
        if "region" not in place:
            continue
        with open(os.path.join(site, document), encoding="utf-8") as f:
            line = f.read().split("\n")[place["region"]["startLine"] - 1]
        at = line[place["region"]["startColumn"] - 1:]
        checks.expect(at.startswith(("gone|*.htm", "About.htm", "img/a.gif")),
                      "sarif: %s's region points at %r"
                      % (result["ruleId"], at[:20]))
    checks.expect(seen == {("missing-file", "index.htm"),
                           ("missing-anchor", "index.htm"),
                           ("works-only-here", "index.htm"),
                           ("image-without-alt", "index.htm"),
                           ("image-without-size", "index.htm"),
                           ("orphan", "news/old.htm")},
                  "sarif: results %s" % sorted(seen))
    levels = {r["ruleId"]: r["level"] for r in run["results"]}
    checks.expect(levels["missing-file"] == "error" and
                  levels["orphan"] == "warning", "sarif: levels follow --fail-on")


def check_markdown(checks, binary, site):
    status, out, err = scan(binary, site, "--format", "markdown")
    text = out.decode()
    checks.expect(status == 1 and err == "", "markdown: status %d" % status)
    checks.expect(":x: **3 finding(s) fail the check.**" in text,
                  "markdown: the verdict line")
    columns = None
    for line in text.split("\n"):
        if line.startswith("| Subject"):
            columns = line.count("|")
        elif line.startswith("|") and columns and "---" not in line:
            cells = line.replace("\\|", "").count("|")
            checks.expect(cells == columns, "markdown: columns of %r" % line)
    checks.expect("gone\\|\\*.htm" in text, "markdown: the name escaped")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--scan", required=True)
    parser.add_argument("--schema", required=True)
    parser.add_argument("--sarif-schema", required=True)
    arguments = parser.parse_args()
    checks = Checks()
    with tempfile.TemporaryDirectory() as top:
        site = os.path.join(top, "site") + "/"
        scratch = os.path.join(top, "out")
        os.makedirs(scratch)
        write_site(site)
        check_json(checks, arguments.scan, site, arguments.schema)
        check_junit(checks, arguments.scan, site, scratch)
        check_sarif(checks, arguments.scan, site, arguments.sarif_schema)
        check_markdown(checks, arguments.scan, site)
    if checks.failures:
        print("%d check(s) failed" % checks.failures)
        return 1
    print("every report read back as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
