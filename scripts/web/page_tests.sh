# shellcheck shell=bash
# Sourced by scripts/web/test (after libraries.sh): the page tests' driver of the browser,
# playwright-core at the one version tests/web/page/package-lock.json pins (with its
# checksum), from the npm registry, installed once into the cache outside the clone and
# reused while the lockfile is the same. It never downloads a browser of its own: the tests
# drive Debian's chromium (BW_WEB_TEST_PACKAGES).

BW_WEB_PAGE_TESTS=$BW_ROOT/tests/web/page

# Installs playwright-core unless the cache holds the locked version; sets BW_WEB_PLAYWRIGHT
# to the folder holding its node_modules.
bw_web_playwright() {
    local lock=$BW_WEB_PAGE_TESTS/package-lock.json version npm
    version=$(sed -n '/"node_modules\/playwright-core"/,/}/s/.*"version": "\([^"]*\)".*/\1/p' "$lock")
    BW_WEB_PLAYWRIGHT=$BW_WEB_CACHE/node-playwright-core-$version
    if [[ -f "$BW_WEB_PLAYWRIGHT/node_modules/playwright-core/package.json" ]] &&
        cmp -s "$lock" "$BW_WEB_PLAYWRIGHT/package-lock.json"; then
        return 0
    fi
    # Debian's node comes without npm (the npm package brings it); a node from elsewhere may
    # bring its own.
    if ! npm=$(command -v npm); then
        bw_install_packages npm
        npm=$(command -v npm)
    fi
    echo "$(basename "$0"): installing playwright-core $version from the npm registry into $BW_WEB_PLAYWRIGHT"
    local partial=$BW_WEB_PLAYWRIGHT.partial
    rm -rf "$partial" && mkdir -p "$partial"
    cp "$BW_WEB_PAGE_TESTS/package.json" "$lock" "$partial/"
    # npm ci installs exactly what the lockfile names, checksums checked; no install scripts
    # run (playwright-core has none that the tests need).
    (cd "$partial" && "$npm" ci --ignore-scripts --no-audit --no-fund --loglevel=error) >&2 || {
        echo "$(basename "$0"): npm could not install playwright-core $version" >&2
        return 1
    }
    rm -rf "$BW_WEB_PLAYWRIGHT" && mv "$partial" "$BW_WEB_PLAYWRIGHT"
}
