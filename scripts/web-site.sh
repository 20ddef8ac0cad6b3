#!/usr/bin/env bash
# Lays out the page's site from the page built for the browser (build-web/page, made by
# scripts/web-build.sh) and a content tree, with creaquiz-tool site: the same site an author's
# installed creaquiz makes (see `creaquiz-tool site --help` for what it holds).
# Usage: web-site.sh [--public-url URL] CONTENT_DIR SITE_DIR
# --public-url (or CQ_PUBLIC_URL) is the address the site is served from: the cards then carry
# absolute addresses of their page and picture, as crawlers need them. SITE_DIR is written over:
# what an earlier site wrote there and this one does not goes, anything else stays. The tool is
# CQ_TOOL, else build-web-tool/'s or build/'s.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
public_url=${CQ_PUBLIC_URL:-}
if [ "${1:-}" = --public-url ]; then
  public_url=$2
  shift 2
fi
tool=${CQ_TOOL:-}
for built in "$root/build-web-tool/tools/creaquiz-tool" "$root/build/tools/creaquiz-tool"; do
  [ -n "$tool" ] || [ ! -x "$built" ] || tool=$built
done
if [ -z "$tool" ]; then
  echo "web-site.sh: no creaquiz-tool (build it, or name it in CQ_TOOL)" >&2
  exit 1
fi
exec "$tool" --root "$1" site --force --page-files "$root/build-web/page" \
  ${public_url:+--public-url "$public_url"} "$2"
