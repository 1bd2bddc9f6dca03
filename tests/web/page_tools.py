"""The page's checkers from npm, at the versions of package-lock.json, and the lint run.

usage: /usr/bin/python3 page_tools.py install FOLDER
       /usr/bin/python3 page_tools.py lint FOLDER --source web --page build/web/page

`install` copies package.json and its lock into FOLDER (a folder of the build) and runs
`npm ci` there; `lint` runs ESLint on the page's modules and service worker and html-validate
on the published page, each with its recommended rules. Any error fails.
"""

import argparse
import pathlib
import shutil
import subprocess
import sys

HERE = pathlib.Path(__file__).resolve().parent


def install(folder):
    folder.mkdir(parents=True, exist_ok=True)
    for name in ("package.json", "package-lock.json"):
        shutil.copyfile(HERE / name, folder / name)
    result = subprocess.run(["npm", "ci", "--ignore-scripts", "--no-audit", "--no-fund"],
                            cwd=folder, check=False)
    if result.returncode != 0:
        sys.exit("npm ci failed: the page's checkers could not be installed from the npm "
                 "registry (is it reachable?)")


def lint(folder, source, page):
    # ESLint reads files under its configuration's folder only: the sources are linted as
    # copies there, under the names they have in the tree.
    for name in ("eslint.config.mjs", "htmlvalidate.json"):
        shutil.copyfile(HERE / name, folder / name)
    copies = folder / "lint"
    shutil.rmtree(copies, ignore_errors=True)
    (copies / "web" / "js").mkdir(parents=True)
    for module in sorted((source / "js").glob("*.js")):
        shutil.copyfile(module, copies / "web" / "js" / module.name)
    shutil.copyfile(page / "sw.js", copies / "web" / "sw.js")
    failed = False
    eslint = subprocess.run([str(folder / "node_modules/.bin/eslint"), "--max-warnings", "0",
                             "lint/web"], cwd=folder, check=False)
    failed |= eslint.returncode != 0
    html = subprocess.run([str(folder / "node_modules/.bin/html-validate"), "--config",
                           str(folder / "htmlvalidate.json"), str(page / "index.html")],
                          cwd=folder, check=False)
    failed |= html.returncode != 0
    return 1 if failed else 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("action", choices=("install", "lint"))
    parser.add_argument("folder", type=pathlib.Path)
    parser.add_argument("--source", type=pathlib.Path)
    parser.add_argument("--page", type=pathlib.Path)
    args = parser.parse_args()
    if args.action == "install":
        install(args.folder)
        return 0
    return lint(args.folder.resolve(), args.source.resolve(), args.page.resolve())


if __name__ == "__main__":
    sys.exit(main())
