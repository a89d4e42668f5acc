#!/usr/bin/python3
"""The references of HTML documents as an HTML5 parser that is not ours sees them.

Each document is parsed by html5lib (Debian's python3-html5lib) into a tree,
as a browser builds it, and its elements and attributes are read under the
scan's kinds:

  links:  a/area href "link"; link href "stylesheet", "icon" or "related"
          (by the tokens of rel); script src "script"; iframe/frame src
          "frame"; embed src and object data "object"; audio/video/track src
          and source src outside a picture "media"; the URL of a meta
          http-equiv=refresh "refresh"; url() and @import of style
          attributes and style elements "style url".
  images: img src "image"; every srcset candidate of img and source
          "srcset"; video poster "poster"; input type=image src
          "input image"; every background attribute "background".

A reference's url is the attribute value as the parser gives it (character
references decoded), without leading and trailing ASCII white space. The
srcset split and the refresh URL follow the HTML standard's own algorithms;
CSS is read in the tokens of the CSS standard (Debian's python3-tinycss2), so
its comments, strings, escapes and invalid url() tokens count as in a browser.
Only HTML elements count: SVG and MathML ones hold none of these kinds.
An element with the attribute data-skeinly-ignore, or the element right
after the comment "<!-- skeinly-ignore -->", gives none of its own
references (what it holds is read).

Used as a program, prints each FILE's references as JSON lines
["links"|"images", kind, url], in document order, after a line naming the
file.
"""
import argparse
import collections
import json
import re
import sys

import html5lib
import tinycss2

Reference = collections.namedtuple("Reference", "list kind url")

ASCII_WHITESPACE = "\t\n\f\r "


def Strip(text):
    return text.strip(ASCII_WHITESPACE)


def AsciiLower(text):
    return text.translate(str.maketrans("ABCDEFGHIJKLMNOPQRSTUVWXYZ",
                                        "abcdefghijklmnopqrstuvwxyz"))


# A valid non-negative integer and a valid floating-point number, as the HTML
# standard writes them (no "+", no "1.", no leading white space).
_INTEGER = re.compile(r"[0-9]+\Z")
_FLOAT = re.compile(r"-?([0-9]+|[0-9]*\.[0-9]+)([eE][-+]?[0-9]+)?\Z")


def _DescriptorsAreValid(descriptors):
    """The descriptor parser of "parse a srcset attribute": false where the
    standard drops the candidate."""
    width = density = height = None
    for descriptor in descriptors:
        value, unit = descriptor[:-1], descriptor[-1:]
        if unit == "w" and _INTEGER.match(value):
            if width is not None or density is not None or int(value) == 0:
                return False
            width = int(value)
        elif unit == "x" and _FLOAT.match(value):
            if width is not None or density is not None or height is not None:
                return False
            if float(value) < 0:
                return False
            density = float(value)
        elif unit == "h" and _INTEGER.match(value):
            if height is not None or density is not None or int(value) == 0:
                return False
            height = int(value)
        else:
            return False
    return height is None or width is not None


def SrcsetCandidates(value):
    """The candidate URLs of a srcset value, as "parse a srcset attribute"
    finds them: split at white space and commas, a URL's trailing commas
    removed, a candidate with invalid descriptors dropped."""
    urls = []
    position, end = 0, len(value)
    while True:
        while position < end and value[position] in ASCII_WHITESPACE + ",":
            position += 1
        if position >= end:
            return urls
        start = position
        while position < end and value[position] not in ASCII_WHITESPACE:
            position += 1
        url = value[start:position]
        descriptors = []
        if url.endswith(","):
            url = url.rstrip(",")
        else:
            while position < end and value[position] in ASCII_WHITESPACE:
                position += 1
            current, in_parens = "", False
            while position < end:
                c = value[position]
                if in_parens:
                    current += c
                    in_parens = c != ")"
                elif c in ASCII_WHITESPACE:
                    if current:
                        descriptors.append(current)
                        current = ""
                elif c == ",":
                    position += 1
                    break
                else:
                    current += c
                    in_parens = c == "("
                position += 1
            if current:
                descriptors.append(current)
        if _DescriptorsAreValid(descriptors):
            urls.append(url)


def RefreshUrl(content):
    """The URL of a meta refresh's content by the shared declarative refresh
    steps, or None where they name no URL (or the document itself, through an
    empty one)."""
    position, end = 0, len(content)

    def SkipWhitespace(at):
        while at < end and content[at] in ASCII_WHITESPACE:
            at += 1
        return at

    position = SkipWhitespace(position)
    digits_start = position
    while position < end and content[position].isascii() and content[position].isdigit():
        position += 1
    if position == digits_start and (position >= end or content[position] != "."):
        return None
    while position < end and (content[position] == "." or
                              (content[position].isascii() and content[position].isdigit())):
        position += 1
    if position < end:
        if content[position] not in ";," + ASCII_WHITESPACE:
            return None
        position = SkipWhitespace(position)
        if position < end and content[position] in ";,":
            position += 1
        position = SkipWhitespace(position)
    if position >= end:
        return None
    url_start = position
    at = position
    if content[at:at + 1] in ("u", "U"):
        if content[at + 1:at + 2] in ("r", "R") and content[at + 2:at + 3] in ("l", "L"):
            at = SkipWhitespace(at + 3)
            if content[at:at + 1] == "=":
                url_start = SkipWhitespace(at + 1)
                url = _SkipQuotes(content, url_start)
                return url or None
        return content[url_start:] or None
    return _SkipQuotes(content, url_start) or None


def _SkipQuotes(content, at):
    quote = content[at:at + 1]
    if quote in ("'", '"'):
        rest = content[at + 1:]
        cut = rest.find(quote)
        return rest if cut < 0 else rest[:cut]
    return content[at:]


def _CssUrls(tokens):
    """The url() values among CSS component values, nested blocks included."""
    for token in tokens:
        if token.type == "url":
            yield token.value
        elif token.type == "function":
            if token.lower_name == "url":
                strings = [t for t in token.arguments
                           if t.type not in ("whitespace", "comment")]
                if strings and strings[0].type == "string":
                    yield strings[0].value
            else:
                yield from _CssUrls(token.arguments)
        elif token.type in ("() block", "[] block", "{} block"):
            yield from _CssUrls(token.content)


def StyleAttributeUrls(value):
    return list(_CssUrls(tinycss2.parse_component_value_list(value)))


def StyleSheetUrls(text):
    """url() and @import references of a style element, in order: every url()
    token outside comments and strings, wherever it stands (a rule that CSS
    then drops included), and the string of an @import at the style sheet's
    top level, where CSS reads one."""
    urls = []
    tokens = [t for t in tinycss2.parse_component_value_list(text)
              if t.type not in ("whitespace", "comment")]
    for index, token in enumerate(tokens):
        if (token.type == "at-keyword" and token.lower_value == "import" and
                index + 1 < len(tokens) and tokens[index + 1].type == "string"):
            urls.append(tokens[index + 1].value)
        else:
            urls.extend(_CssUrls([token]))
    return urls


def _RelKind(rel):
    tokens = AsciiLower(rel or "").split()
    if "stylesheet" in tokens:
        return "stylesheet"
    if "icon" in tokens:
        return "icon"
    return "related"


def _ElementReferences(name, attributes, in_picture):
    """(list, kind, raw url) of one HTML element, in attribute order."""
    for attribute, value in attributes.items():
        if attribute == "background":
            yield "images", "background", value
        elif attribute == "style":
            for url in StyleAttributeUrls(value):
                yield "links", "style url", url
        elif attribute == "href":
            if name in ("a", "area"):
                yield "links", "link", value
            elif name == "link":
                yield "links", _RelKind(attributes.get("rel")), value
        elif attribute == "src":
            if name == "img":
                yield "images", "image", value
            elif name == "script":
                yield "links", "script", value
            elif name in ("iframe", "frame"):
                yield "links", "frame", value
            elif name == "embed":
                yield "links", "object", value
            elif name in ("audio", "video", "track"):
                yield "links", "media", value
            elif name == "source" and not in_picture:
                yield "links", "media", value
            elif name == "input" and AsciiLower(attributes.get("type", "")) == "image":
                yield "images", "input image", value
        elif attribute == "data" and name == "object":
            yield "links", "object", value
        elif attribute == "srcset" and name in ("img", "source"):
            for url in SrcsetCandidates(value):
                yield "images", "srcset", url
        elif attribute == "poster" and name == "video":
            yield "images", "poster", value
        elif (attribute == "content" and name == "meta" and
              AsciiLower(attributes.get("http-equiv", "")) == "refresh"):
            url = RefreshUrl(value)
            if url is not None:
                yield "links", "refresh", url


IGNORE_ATTRIBUTE = "data-skeinly-ignore"
IGNORE_COMMENT = "skeinly-ignore"


def _Walk(element, in_picture, out, marks):
    name = element.tag
    # Comments carry a function as their tag; SVG and MathML elements a
    # "{namespace}name" one. Only HTML elements hold the scan's references.
    if not isinstance(name, str):
        # The comment "<!-- skeinly-ignore -->" marks the next element.
        if Strip(element.text or "") == IGNORE_COMMENT:
            marks["next"] = True
    else:
        # An element the author marked gives none of its own references
        # (its children are read).
        ignored = marks["next"] or IGNORE_ATTRIBUTE in {
            AsciiLower(a) for a in element.attrib}
        marks["next"] = False
        if not name.startswith("{") and not ignored:
            for list_name, kind, url in _ElementReferences(
                    name, element.attrib, in_picture):
                out.append(Reference(list_name, kind, Strip(url)))
            if name == "style":
                for url in StyleSheetUrls(element.text or ""):
                    out.append(Reference("links", "style url", Strip(url)))
        if not name.startswith("{"):
            in_picture = in_picture or name == "picture"
    for child in element:
        _Walk(child, in_picture, out, marks)


_WINDOWS_1252 = [chr(b) if b in (0x81, 0x8D, 0x8F, 0x90, 0x9D)
                 else bytes([b]).decode("cp1252") for b in range(256)]


def DocumentText(data):
    """The document's bytes read as the scan reads them: UTF-8 when all of
    them are, else windows-1252 (its five unassigned bytes as the control
    characters of the same number); a byte order mark is no text."""
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        text = "".join(map(_WINDOWS_1252.__getitem__, data))
    return text[1:] if text.startswith("\ufeff") else text


def References(data):
    """The references of an HTML document (bytes), in tree order."""
    root = html5lib.parse(DocumentText(data), treebuilder="etree",
                          namespaceHTMLElements=False)
    out = []
    _Walk(root, False, out, {"next": False})
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    for path in args.files:
        with open(path, "rb") as f:
            references = References(f.read())
        print(f"# {path}")
        for reference in references:
            print(json.dumps(list(reference), ensure_ascii=False))
    return 0


if __name__ == "__main__":
    sys.exit(main())
