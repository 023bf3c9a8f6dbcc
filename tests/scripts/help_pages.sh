#!/usr/bin/env bash
# The help pages: every link between them leads to a page and a place that
# exist, the pages of the three languages have the same places, and in each
# language the contents and the main window's page tell of full screen
# (its button and F11), Space, the Alt keys, quick picks, the tickets count
# and the history of picks.
set -euo pipefail
src=$2
command -v python3 >/dev/null || exit 77
python3 - "$src/data" <<'PY'
import html.parser, os, re, sys

data = sys.argv[1]
pages = sorted(f for f in os.listdir(data) if f.endswith(".htm"))
ids, texts, problems = {}, {}, []


class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.ids, self.links, self.words = set(), [], []

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if "id" in a:
            self.ids.add(a["id"])
        if tag == "a" and a.get("href", "").split("#")[0].endswith(".htm"):
            self.links.append(a["href"])

    def handle_data(self, d):
        self.words.append(d)


parsed = {}
for name in pages:
    p = Page()
    p.feed(open(os.path.join(data, name), encoding="utf-8").read())
    parsed[name] = p
    texts[name] = re.sub(r"\s+", " ", "".join(p.words))

for name, p in parsed.items():
    for href in p.links:
        page, _, place = href.partition("#")
        if page not in parsed:
            problems.append(f"{name}: link to {page}, which does not exist")
        elif place and place not in parsed[page].ids:
            problems.append(f"{name}: link to {href}, a place {page} does not have")

for base in ("index", "main", "options"):
    english = parsed[base + ".htm"].ids
    for suffix in ("_de", "_fr"):
        other = parsed[base + suffix + ".htm"].ids
        if other != english:
            problems.append(f"{base}{suffix}.htm has the places {sorted(other)}, {base}.htm {sorted(english)}")

# What a player looks for, in the words of each language.
told = {
    "": ["Full screen", "F11", "Space", "Alt+G", "Alt+O", "Quick pick", "Tickets", "lotorahistory.csv"],
    "_de": ["Vollbild", "F11", "Leertaste", "Alt+L", "Alt+O", "Schnell", "Scheine", "lotorahistory.csv"],
    "_fr": ["Plein écran", "F11", "Espace", "Alt+L", "Alt+O", "Rapide", "Tickets", "lotorahistory.csv"],
}
# The contents page names the Alt keys in general, the main window's page
# each key.
for suffix, words in told.items():
    for base in ("index", "main"):
        name = base + suffix + ".htm"
        for word in words:
            if base == "index" and word.startswith("Alt+"):
                word = "Alt"
            if word.lower() not in texts[name].lower():
                problems.append(f"{name} does not mention {word}")

for p in problems:
    print(p)
sys.exit(1 if problems else 0)
PY
echo "the help pages link up and tell of every key"
