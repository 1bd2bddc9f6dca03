#!/usr/bin/python3
"""wwpass.exe against the Linux wwpass: the same arguments, standard input and environment must
give the same standard output, standard error and exit status, byte for byte.

The runs are drawn from a fixed seed: batches of thousands of passwords to analyse (fitting
ones, each with a letter changed, random letters, typed text of other kinds), in both languages,
as text and JSON, in UTF-8, Shift_JIS with CR LF and UTF-16 of both byte orders; explanations;
fabrications with a fixed encryption and seed; repairs; searches; arguments in Japanese, usage
errors and every help text. The few C runtime texts that Windows words otherwise are listed in
KNOWN_DIFFERENCES; each must show exactly as listed, so that the list cannot hide anything else.
"""

import argparse
import os
import random
import subprocess
import sys
import tempfile
from dataclasses import dataclass, field

LANGUAGES = {"ja": "ja_JP.UTF-8", "en": "en_US.UTF-8"}
FIELDS = [
    "KEY_GOEMON", "KEY_SIMON", "KEY_FUMA", "KEY_MIKEY", "KEY_MOAI", "KEY_KONG",
    "PARTY_KONAMILADY", "PARTY_GOEMON", "PARTY_SIMON", "PARTY_FUMA", "PARTY_MIKEY",
    "PARTY_MOAI", "PARTY_KONG", "WEAPON_KONAMIMAN", "WEAPON_GOEMON", "WEAPON_FUMA",
    "RICE_BALL", "MANTLE", "ARMOR", "CAPSULE", "LASER", "ROCKET_PUNCH", "UNKNOWN_2",
]
SUBCOMMANDS = ["analyze", "explain", "fabricate", "read", "repair", "search"]
# Typed text that is not a password: romaji, half-width kana, other scripts, marks, nothing.
OTHER_LINES = [
    "", " ", "ihogehoge", "a i u e o ka ki ku ke ko", "ｲｿｱｿｱ ﾐﾀﾐﾁｿ ｱｿﾁﾘ", "パスワード",
    "漢字だけ", "Ω≠∞", "🎮🎮🎮", "\t\t", "イソアソア　ミタミチソ　アソチリ　余り", "？？？",
    "ーーーーーーーーーーーーーー", "x" * 300,
]


@dataclass
class TRun:
    name: str
    arguments: list
    stdin: bytes = b""
    language: str = "ja"
    files: dict = field(default_factory=dict)  # name -> bytes, made in the run's folder
    passwords: int = 0  # how many passwords standard input holds


# (what the run is called, Linux's words, the C runtime's words on Windows): the one place the
# two programs may differ, each only as stated.
KNOWN_DIFFERENCES = [
    ("state-json names a folder", b"Is a directory", b"Permission denied"),
]


def linux_output(program, arguments, stdin=b"", language="en"):
    result = subprocess.run([program] + arguments, input=stdin, capture_output=True,
                            env=environment(language), check=False)
    # 1: the state has an error finding, which a fabrication still makes a password of.
    if result.returncode not in (0, 1):
        raise RuntimeError(f"wwpass {arguments} failed: {result.stderr.decode()}")
    return result.stdout.decode()


def environment(language):
    return {"PATH": "/usr/bin:/bin", "LANG": LANGUAGES[language]}


def fitting_passwords(linux, chance, count):
    """Passwords of fabricated states: random fields, bullets and encryptions."""
    passwords = []
    lines = []
    for seed in range(count):
        fields = chance.sample(FIELDS, chance.randint(0, 8))
        lines.append(" ".join(fields))
    for seed, fields in enumerate(lines):
        arguments = ["fabricate", "--seed", str(seed), "--encryption", str(seed % 4 + 1),
                     "--bullet", str(seed * 37 % 2000)] + fields.split()
        text = linux_output(linux, arguments, language="ja")
        passwords.append(text.splitlines()[0].split(": ", 1)[1])
    return passwords


def letters_of(passwords):
    return sorted({letter for password in passwords for letter in password if letter != "　"})


def changed(password, letters, chance, edits):
    characters = list(password)
    positions = [i for i, c in enumerate(characters) if c != "　"]
    for position in chance.sample(positions, edits):
        characters[position] = chance.choice(letters)
    return "".join(characters)


def random_password(letters, chance):
    body = "".join(chance.choice(letters) for _ in range(14))
    return body[:5] + "　" + body[5:10] + "　" + body[10:]


def analysis_lines(fitting, letters, chance, count):
    lines = []
    while len(lines) < count:
        kind = chance.randrange(10)
        if kind < 3:
            lines.append(chance.choice(fitting))
        elif kind < 6:
            lines.append(changed(chance.choice(fitting), letters, chance, chance.randint(1, 2)))
        elif kind < 9:
            lines.append(random_password(letters, chance))
        else:
            lines.append(chance.choice(OTHER_LINES))
    return lines


def encoded(lines, encoding):
    text = "".join(line + ("\r\n" if encoding == "shift_jis" else "\n") for line in lines)
    if encoding == "shift_jis":
        return text.encode("cp932", errors="replace")
    if encoding == "utf-16le":
        return b"\xff\xfe" + text.encode("utf-16-le")
    if encoding == "utf-16be":
        return b"\xfe\xff" + text.encode("utf-16-be")
    return text.encode()


def shift_jis_safe(lines):
    return [line for line in lines if line.encode("cp932", errors="ignore").decode("cp932") == line]


def make_runs(linux, seed, batch):
    chance = random.Random(seed)
    fitting = fitting_passwords(linux, chance, 120)
    letters = letters_of(fitting)
    runs = []
    for language in LANGUAGES:
        for encoding in ["utf-8", "shift_jis", "utf-16le", "utf-16be"]:
            lines = analysis_lines(fitting, letters, chance, batch)
            if encoding == "shift_jis":
                lines = shift_jis_safe(lines)
            for json in [[], ["--json"]]:
                runs.append(TRun(f"analyze {encoding} {language} {json}", ["analyze"] + json,
                                 encoded(lines, encoding), language, passwords=len(lines)))
        lines = analysis_lines(fitting, letters, chance, batch // 10)
        for json in [[], ["--json"]]:
            runs.append(TRun(f"explain {language} {json}", ["explain"] + json,
                             encoded(lines, "utf-8"), language, passwords=len(lines)))
        runs.append(TRun(f"analyze --encoding shift_jis {language}",
                         ["analyze", "--encoding", "shift_jis"],
                         encoded(shift_jis_safe(lines), "shift_jis"), language))
        for password in chance.sample(fitting, 6) + [random_password(letters, chance)]:
            runs.append(TRun(f"analyze argument {language}", ["analyze", password],
                             language=language))
            runs.append(TRun(f"explain argument {language}", ["explain", "--json", password],
                             language=language))
        for number in range(24):
            fields = chance.sample(FIELDS, chance.randint(0, 6))
            fields += [f + "=0" for f in chance.sample(FIELDS, chance.randint(0, 2))]
            arguments = ["fabricate", "--encryption", str(number % 4 + 1),
                         "--seed", str(chance.randrange(2**32)),
                         "--bullet", str(chance.randrange(3000))] + fields
            runs.append(TRun(f"fabricate {language}", arguments + chance.choice([[], ["--json"]]),
                             language=language))
        for password in chance.sample(fitting, 3):
            runs.append(TRun(f"fabricate --from {language}",
                             ["fabricate", "--from", password, "--encryption", "2", "--seed",
                              "9", "PARTY_SIMON"], language=language))
        for password in chance.sample(fitting, 8):
            edits = chance.randint(1, 2)
            runs.append(TRun(f"repair {language}",
                             ["repair", changed(password, letters, chance, edits), "--max-edits",
                              str(edits), "--limit", "5"] + chance.choice([[], ["--json"]]),
                             language=language))
        for password in chance.sample(fitting, 4):
            pattern = "".join(c if chance.random() < 0.75 else "?" for c in password.replace("　", ""))
            runs.append(TRun(f"search {language}", ["search", pattern, "--limit", "30"],
                             language=language))
            runs.append(TRun(f"search --count {language}", ["search", pattern, "--count"],
                             language=language))
            runs.append(TRun(f"search --json {language}",
                             ["search", pattern, "--limit", "10", "--json", "--allow-errors"],
                             language=language))
        word = fitting[0].replace("　", "")[3:6]
        runs.append(TRun(f"search --anywhere {language}",
                         ["search", word, "--anywhere", "--limit", "10", "PARTY_KONAMILADY"],
                         language=language))
        state = linux_output(linux, ["fabricate", "--json", "--seed", "3", "--encryption", "1",
                                     "KEY_KONG"]).encode()
        runs.append(TRun(f"fabricate --state-json file {language}",
                         ["fabricate", "--state-json", "状態.json", "--encryption", "4"],
                         language=language, files={"状態.json": state}))
        runs.append(TRun(f"fabricate --state-json - {language}",
                         ["fabricate", "--state-json", "-", "--encryption", "3"], state, language))
        runs.append(TRun(f"empty input {language}", ["analyze"], b"", language))
        for arguments in [[], ["--help"], ["--version"], ["help"], ["nonsense"], ["analyse"],
                          ["analyze", "--jsonn"], ["fabricate", "--seed"],
                          ["fabricate", "--seed", "1", "--seed", "2"], ["fabricate", "NO_FIELD"],
                          ["fabricate", "--encryption", "5"], ["repair"],
                          ["search", "イソ"], ["search", "??????????????", "--bullet", "x"],
                          ["read", "どこにもない.png"], ["fabricate", "--state-json", "無い.json"],
                          ["analyze", "--lang", "fr"], ["--lang", "en", "analyze", "イロハ"],
                          ["analyze", "--", "--json"]]:
            runs.append(TRun(f"arguments {arguments} {language}", arguments, language=language))
        for subcommand in SUBCOMMANDS:
            runs.append(TRun(f"help {subcommand} {language}", [subcommand, "--help"],
                             language=language))
            runs.append(TRun(f"help word {subcommand} {language}", ["help", subcommand],
                             language=language))
    runs.append(TRun("state-json names a folder", ["fabricate", "--state-json", "フォルダ"],
                     files={"フォルダ/": b""}))
    return runs


def run_in(folder, program, run):
    for name, content in run.files.items():
        path = os.path.join(folder, name)
        if name.endswith("/"):
            os.makedirs(path, exist_ok=True)
        else:
            with open(path, "wb") as file:
                file.write(content)
    result = subprocess.run([program] + run.arguments, input=run.stdin, capture_output=True,
                            cwd=folder, env=environment(run.language), timeout=600)
    return result.returncode, result.stdout, result.stderr


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--linux", required=True, help="the Linux wwpass")
    parser.add_argument("--windows", required=True, help="a command that runs wwpass.exe")
    parser.add_argument("--seed", type=int, default=40)
    parser.add_argument("--batch", type=int, default=800, help="passwords in each analysis run")
    options = parser.parse_args()

    runs = make_runs(options.linux, options.seed, options.batch)
    known = {name: (linux, windows) for name, linux, windows in KNOWN_DIFFERENCES}
    differences = 0
    analyses = 0
    with tempfile.TemporaryDirectory(prefix="wwpass-differential-") as root:
        for number, run in enumerate(runs):
            folders = [os.path.join(root, f"{number}-{side}") for side in ("linux", "windows")]
            for folder in folders:
                os.makedirs(folder)
            expected = run_in(folders[0], os.path.abspath(options.linux), run)
            actual = run_in(folders[1], os.path.abspath(options.windows), run)
            analyses += run.passwords
            if run.name in known:
                linux_words, windows_words = known[run.name]
                if linux_words not in expected[2] or windows_words not in actual[2]:
                    print(f"DIFFERENT from its listed difference: {run.name}")
                    differences += 1
                actual = (actual[0], actual[1], actual[2].replace(windows_words, linux_words))
            if expected != actual:
                differences += 1
                print(f"DIFFERENT: {run.name}: wwpass {run.arguments}")
                for part, linux_part, windows_part in zip(("status", "stdout", "stderr"),
                                                           expected, actual):
                    if linux_part != windows_part or part == "stderr":
                        print(f"  {part}: Linux {str(linux_part)[:300]}")
                        print(f"  {part}: Windows {str(windows_part)[:300]}")
    print(f"{len(runs)} runs, {analyses} passwords analysed or explained in them, "
          f"{differences} differences")
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
