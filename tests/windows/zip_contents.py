#!/usr/bin/python3
"""The Windows zip explains itself: its Japanese quick start opens in Notepad (UTF-8 with a
byte-order mark, CR LF line ends), and every file it names is in the zip.

    zip_contents.py ZIP
"""
import re
import sys
import zipfile

failures = []
with zipfile.ZipFile(sys.argv[1]) as zip_file:
    names = zip_file.namelist()
    top = names[0].split("/", 1)[0]
    inside = {n.split("/", 1)[1] for n in names if "/" in n}
    guide = zip_file.read(f"{top}/README-ja.txt") if "README-ja.txt" in inside else None
    if guide is None:
        failures.append("no README-ja.txt")
    else:
        if not guide.startswith(b"\xef\xbb\xbf"):
            failures.append("README-ja.txt has no UTF-8 byte-order mark")
        if re.search(rb"(?<!\r)\n", guide) or re.search(rb"\r(?!\n)", guide):
            failures.append("README-ja.txt has a line end other than CR LF")
        text = guide.decode("utf-8-sig")
        # Files it tells the reader to open or look at: names with an extension, Windows
        # separators, that are no example path of the reader's own (C:\...).
        mentioned = set(re.findall(r"(?<![\\\w:])((?:[a-z]+\\)?[\w-]+\.(?:exe|png|md|dxf))(?!\w)", text))
        mentioned -= {"図面名.dxf"}
        for name in sorted(mentioned):
            if name.replace("\\", "/") not in inside:
                failures.append(f"README-ja.txt names {name}, which the zip lacks")
        if not mentioned:
            failures.append("README-ja.txt names no file")
for failure in failures:
    print("FAILED:", failure)
print(f"zip contents: {len(failures)} failed")
sys.exit(1 if failures else 0)
