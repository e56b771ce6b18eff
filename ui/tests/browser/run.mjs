// Drives the built page in Debian's chromium with a stand-in for the shell's bridge: navigation,
// access cards, the tour, the board coach, failing commands, and how the page looks (where the
// tour's cards sit, alignment, colours, faces). Prints "N passed, N failed".
import { execFileSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { buildScript } from "../../scripts/build-script.mjs";
import { serveBuild } from "./static-server.mjs";
import { cases } from "./cases.mjs";
import { everyPlayerCases } from "./every-player-cases.mjs";
import { lookCases } from "./look-cases.mjs";

const here = dirname(fileURLToPath(import.meta.url));
const uiRoot = resolve(here, "../..");
const artifacts = resolve(process.env.QM_UI_ARTIFACT_DIR ?? join(tmpdir(), "quillmarrow-ui-artifacts"));
mkdirSync(artifacts, { recursive: true });

// The page the native build embedded (QM_UI_DIST) when it is newer than every source of the page,
// else a fresh build of its own.
function newestSourceTime() {
  const newest = (path) => {
    const stat = statSync(path);
    if (!stat.isDirectory()) return stat.mtimeMs;
    return readdirSync(path).reduce((latest, name) => Math.max(latest, newest(join(path, name))), stat.mtimeMs);
  };
  const inputs = [
    "src",
    "public",
    "scripts",
    "index.html",
    "package.json",
    "package-lock.json",
    "tsconfig.json",
    "vite.config.ts",
  ];
  return Math.max(
    ...inputs
      .map((name) => join(uiRoot, name))
      .filter(existsSync)
      .map(newest),
  );
}
const embedded = process.env.QM_UI_DIST;
const embeddedPage = embedded ? join(embedded, "index.html") : null;
const reuseEmbedded =
  embeddedPage !== null && existsSync(embeddedPage) && statSync(embeddedPage).mtimeMs >= newestSourceTime();
const outDir = reuseEmbedded ? embedded : mkdtempSync(join(tmpdir(), "qm-ui-build-"));
if (!reuseEmbedded) {
  execFileSync("npm", ["run", "--silent", "build"], {
    cwd: uiRoot,
    env: { ...process.env, QM_UI_OUT_DIR: outDir },
    stdio: ["ignore", "ignore", "inherit"],
  });
}

const server = await serveBuild(outDir);
const browser = await chromium.launch({
  executablePath: process.env.QM_CHROMIUM ?? "/usr/bin/chromium",
  args: [
    "--headless",
    "--no-sandbox",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
  ],
});
// The stand-in bridge, built from the unit tests' own (tests/standInBridge.ts) and its scenario.
const bridgeDir = mkdtempSync(join(tmpdir(), "qm-stand-in-"));
await buildScript("tests/browser/standInScenario.ts", join(bridgeDir, "stand-in-bridge.js"), "qmStandInBridge");
const bridgeScript = readFileSync(join(bridgeDir, "stand-in-bridge.js"), "utf8");
rmSync(bridgeDir, { recursive: true, force: true });

let passed = 0;
let failed = 0;
const only = process.argv[2];
for (const testCase of [...cases, ...lookCases, ...everyPlayerCases]) {
  if (only && !testCase.name.includes(only)) continue;
  const context = await browser.newContext({
    viewport: testCase.viewport ?? { width: 1120, height: 720 },
    deviceScaleFactor: testCase.deviceScaleFactor ?? 1,
  });
  await context.addInitScript(bridgeScript);
  context.setDefaultTimeout(60000);
  const page = await context.newPage();
  const problems = [];
  page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
  page.on("console", (message) => {
    if (message.type() === "error" && !testCase.allowConsoleErrors) problems.push(`console: ${message.text()}`);
  });
  const started = Date.now();
  try {
    await testCase.run({ page, context, baseUrl: server.url, artifacts });
    if (problems.length) throw new Error(problems.join("\n"));
    passed += 1;
    console.log(`ok   ${testCase.name} (${Date.now() - started} ms)`);
  } catch (error) {
    failed += 1;
    console.log(
      `FAIL ${testCase.name}\n     ${String(error?.stack ?? error)
        .split("\n")
        .join("\n     ")}`,
    );
    await page
      .screenshot({ path: join(artifacts, `failed-${testCase.name.replace(/\W+/g, "-")}.png`) })
      .catch(() => {});
  } finally {
    await context.close();
  }
}

await browser.close();
server.close();
if (!reuseEmbedded) rmSync(outDir, { recursive: true, force: true });
console.log(`browser: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 && passed > 0 ? 0 : 1);
