// The browser cases of the window as every player meets it: at its smallest size and with the text
// scaled, with names and notes of a real catalogue's length, by keyboard alone, and under axe-core.
// Each case walks every view in one page, so a fault shows in every view at once.
import assert from "node:assert/strict";
import { join } from "node:path";
import { navButton, openFrame } from "./frame.mjs";
import { dialogProblems, installProbes, seriousViolations, tabThrough } from "./page-probes.mjs";

const VIEWS = ["check", "packages", "scout", "presets", "raid-signups", "bosses", "coach", "settings"];
const SMALLEST = { width: 940, height: 620 };
// The smallest window with the text scaled 1.5×, as the page sees it.
const SCALED = { width: Math.round(940 / 1.5), height: Math.round(620 / 1.5) };

// Once the view's entrances have run, so axe and the screenshots see it at rest.
async function settled(page) {
  await page.evaluate(async () => {
    await document.fonts.ready;
    const running = () =>
      document
        .getAnimations()
        .filter(
          (animation) =>
            animation.playState === "running" && animation.effect?.getComputedTiming().endTime !== Infinity,
        );
    for (let left = running(); left.length > 0; left = running())
      await Promise.all(left.map((animation) => animation.finished.catch(() => undefined)));
  });
}

async function showView(page, id) {
  await navButton(page, id).first().click();
  await page.locator(`.qmw-view[data-view="${id}"]`).waitFor();
  // Each view ends loading with its first-level heading.
  await page.locator(`.qmw-view[data-view="${id}"] h1:visible`).waitFor();
  await settled(page);
}

// What two views draw only once the player has acted: Recruit Scout's queue once a snapshot is
// pasted, Marshal 14's running controls once its session has started. Behind a gate, nothing.
async function showWhatRuns(page, id) {
  if (id === "scout") {
    const paste = page.getByRole("button", { name: "Paste manually", exact: true });
    if ((await paste.count()) === 0) return;
    await paste.click();
    await page.getByRole("textbox", { name: "Snapshot text" }).fill("ZAZUV1:queue");
    await page.getByRole("dialog").getByRole("button", { name: "Import" }).click();
    await page.locator('[data-class-pill="DK"]').first().waitFor();
  } else if (id === "coach") {
    const slug = page.getByRole("textbox", { name: "Guild slug" });
    if ((await slug.count()) === 0) return;
    await slug.fill("us/illidan/emberwake");
    await page.getByRole("button", { name: "Start session" }).click();
    await page.getByRole("button", { name: "Stop" }).and(page.locator(":enabled")).waitFor();
  }
  await settled(page);
}

function assertNone(problems, what) {
  if (problems.length > 0) assert.fail(`${what}:\n  ${problems.join("\n  ")}`);
}

const sidewaysOf = (page) => page.evaluate(() => window.__qmProbes.sideways());

export const everyPlayerCases = [
  ...["pug", "officer"].map((tier) => ({
    name: `every view at 940 × 620 with long names passes axe and a keyboard walk, as a ${tier}`,
    viewport: SMALLEST,
    // Marshal 14 asks the service for its sessions, which the stand-in does not serve.
    allowConsoleErrors: true,
    async run({ page, baseUrl, artifacts }) {
      await openFrame(page, baseUrl, { tier, long: true, presets: true });
      await installProbes(page);
      const problems = [];
      for (const id of VIEWS) {
        await showView(page, id);
        await showWhatRuns(page, id);
        await page.screenshot({ path: join(artifacts, `every-player-${tier}-${id}-940x620.png`) });
        const found = [
          ...(await sidewaysOf(page)),
          ...(await seriousViolations(page)),
          ...(await tabThrough(page)),
          ...(await page.evaluate(() => {
            // Marshal 14 stays mounted, hidden, behind the other views.
            const headings = [...document.querySelectorAll("h1")].filter((h1) => h1.getClientRects().length > 0).length;
            const mains = document.querySelectorAll('main, [role="main"]').length;
            return [
              ...(headings === 1 ? [] : [`${headings} first-level headings`]),
              ...(mains === 1 ? [] : [`${mains} main landmarks`]),
            ];
          })),
        ];
        problems.push(...found.map((problem) => `${id}: ${problem}`));
      }
      assertNone(problems, `views of a ${tier}`);
    },
  })),
  {
    name: "long package lists and next actions draw what the view shows, and Tab reaches every row in its order",
    viewport: SMALLEST,
    async run({ page, baseUrl }) {
      const many = 100;
      await openFrame(page, baseUrl, { many });
      const lists = [
        ["packages", '[data-testid="package-row"]', "aria-posinset"],
        ["check", '[data-testid="next-action"]', "aria-posinset"],
      ];
      for (const [id, rows, placeAttribute] of lists) {
        await showView(page, id);
        const total = await page.locator(rows).first().getAttribute("aria-setsize");
        assert.ok(Number(total) > many, `${id}: ${total} rows`);
        await page.locator(`${rows} button, ${rows}[tabindex]`).first().focus();
        // Each stop is in a row; the rows come one after another, none left out, until focus leaves the list.
        const places = [];
        let mostDrawn = 0;
        for (let press = 0; press < 10 * Number(total); press += 1) {
          const stop = await page.evaluate(
            ({ rows, placeAttribute }) => {
              const row = document.activeElement?.closest(rows);
              if (!row) return null;
              const box = document.activeElement.getBoundingClientRect();
              return {
                place: Number(row.getAttribute(placeAttribute)),
                inWindow: box.top >= 0 && box.bottom <= window.innerHeight,
                drawn: document.querySelectorAll(rows).length,
              };
            },
            { rows, placeAttribute },
          );
          if (stop === null) break;
          assert.ok(stop.inWindow, `${id}: the row at ${stop.place} is out of the window when focused`);
          mostDrawn = Math.max(mostDrawn, stop.drawn);
          if (places.at(-1) !== stop.place) places.push(stop.place);
          await page.keyboard.press("Tab");
        }
        assert.deepEqual(
          places,
          Array.from({ length: Number(total) }, (_, index) => index + 1),
          `${id}: the rows Tab reached`,
        );
        assert.ok(mostDrawn < 80, `${id}: ${mostDrawn} of ${total} rows drawn at once`);
      }
    },
  },
  {
    name: "an officer's dialogs, sheets and menus take focus in, keep it, close on Escape and give it back",
    viewport: SMALLEST,
    allowConsoleErrors: true,
    async run({ page, baseUrl, artifacts }) {
      await openFrame(page, baseUrl, { tier: "officer", long: true, presets: true });
      await installProbes(page);
      const problems = [];
      const check = async (what, options, { screenshot } = {}) => {
        const found = await dialogProblems(page, {
          ...options,
          onOpen: async () => {
            await settled(page);
            if (screenshot) await page.screenshot({ path: join(artifacts, screenshot) });
            return seriousViolations(page);
          },
        });
        problems.push(...found.map((problem) => `${what}: ${problem}`));
      };

      await showView(page, "scout");
      await check(
        "import snapshot",
        { opener: page.getByRole("button", { name: "Paste manually", exact: true }), popup: '[role="dialog"]' },
        { screenshot: "every-player-import-dialog.png" },
      );
      await showView(page, "presets");
      await check(
        "staging",
        { opener: page.getByRole("button", { name: "Accept & stage" }), popup: '[role="dialog"]' },
        { screenshot: "every-player-staging-dialog.png" },
      );
      await showView(page, "coach");
      await showWhatRuns(page, "coach");
      await check(
        "coach target menu",
        { opener: page.getByRole("button", { name: /^Target/ }), popup: '[role="menu"]' },
        { screenshot: "every-player-coach-menu.png" },
      );
      await showView(page, "raid-signups");
      // A long note shows two lines; focus on it shows the rest.
      const note = page.locator('[data-note] [data-slot="truncated-text"]').first();
      assert.equal(await note.getAttribute("data-truncated"), "true", "the long note is not cut to two lines");
      await note.focus();
      await page
        .locator('[data-slot="tooltip-content"]')
        .getByText("so the late reset does not eat into sleep before an early shift.")
        .waitFor();
      await page.screenshot({ path: join(artifacts, "every-player-signup-note.png") });
      assertNone(problems, "dialogs");
    },
  },
  {
    name: "the tour and its closing dialog are used by keyboard alone",
    viewport: SMALLEST,
    async run({ page, baseUrl, artifacts }) {
      await openFrame(page, baseUrl, { tour: true });
      await installProbes(page);
      const tip = page.locator(".qmw-tour-tip");
      await tip.waitFor();
      await page.waitForFunction(() => window.__qmProbes.activeInside(".qmw-tour-tip"));
      assertNone(await seriousViolations(page), "the tour's first step");
      // Tab keeps to the card and Enter acts on the focused button: "Skip all" skips.
      for (let press = 0; press < 6; press += 1) {
        await page.keyboard.press("Tab");
        assert.ok(await page.evaluate(() => window.__qmProbes.activeInside(".qmw-tour-tip")), "Tab leaves the tour");
      }
      await tip.getByRole("button", { name: "Skip all" }).focus();
      await page.keyboard.press("Enter");
      await page.locator(".qmw-tour").waitFor({ state: "detached" });
      assert.equal(await page.getByText("You're all set.").count(), 0, "Skip all opened the closing dialog");

      // Replayed from Settings: Enter on the focused main button walks the eight steps.
      await showView(page, "settings");
      const replay = page.getByRole("button", { name: "Replay tour" });
      await replay.focus();
      await page.keyboard.press("Enter");
      for (let step = 0; step < 8; step += 1) {
        await tip
          .locator(".eyebrow")
          .getByText(`Tour · ${step + 1} of 8`)
          .waitFor();
        await page.waitForFunction(() => window.__qmProbes.activeInside(".qmw-tour-tip"));
        await page.keyboard.press("Enter");
      }
      const done = page.locator('[role="dialog"]').filter({ hasText: "You're all set." });
      await done.waitFor();
      await page.waitForFunction(() => window.__qmProbes.activeInside('[role="dialog"]'));
      await settled(page);
      assertNone(await seriousViolations(page), "the tour's closing dialog");
      await page.screenshot({ path: join(artifacts, "every-player-tour-done.png") });
      await page.keyboard.press("Tab");
      await page.keyboard.press("Tab");
      assert.ok(await page.evaluate(() => window.__qmProbes.activeInside('[role="dialog"]')), "Tab leaves the dialog");
      await page.keyboard.press("Escape");
      await done.waitFor({ state: "detached" });
      assert.notEqual(await page.evaluate(() => window.__qmProbes.activeName()), "nothing");
      assert.ok(await page.evaluate(() => document.activeElement !== document.body), "focus is lost after the tour");
    },
  },
  {
    name: "with the text scaled 1.5× no view leaves the window and the drawer keeps focus",
    viewport: SCALED,
    deviceScaleFactor: 1.5,
    allowConsoleErrors: true,
    async run({ page, baseUrl, artifacts }) {
      await openFrame(page, baseUrl, { tier: "officer", long: true, presets: true });
      await installProbes(page);
      const problems = [];
      const trigger = page.getByRole("button", { name: "Toggle Sidebar" }).first();
      const drawer = page.locator('[data-mobile="true"]');
      for (const id of VIEWS) {
        await trigger.click();
        await drawer.locator(`[data-tour="nav-${id}"]`).click();
        await page.keyboard.press("Escape");
        await drawer.waitFor({ state: "detached" });
        await page.locator(`.qmw-view[data-view="${id}"] h1:visible`).waitFor();
        await settled(page);
        problems.push(...(await sidewaysOf(page)).map((problem) => `${id}: ${problem}`));
        await page.screenshot({ path: join(artifacts, `every-player-officer-${id}-scaled.png`) });
      }
      problems.push(
        ...(await dialogProblems(page, { opener: trigger, popup: '[data-mobile="true"]' })).map(
          (problem) => `drawer: ${problem}`,
        ),
      );
      assertNone(problems, "scaled views");
    },
  },
];
