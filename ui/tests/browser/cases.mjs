// The browser cases: each gets a fresh context (own storage) with the stand-in bridge installed.
import assert from "node:assert/strict";
import { join } from "node:path";
import { TOUR_TITLES, currentView, frameRendered, navButton, openFrame } from "./frame.mjs";

// Reloads the page with the app's script held back, runs `whileHeld` on the view the page
// prerendered, then lets the script through and waits until the app has rendered in its place.
async function withAppScriptHeld(page, whileHeld) {
  let releaseScript = () => {};
  const scriptHeld = new Promise((release) => (releaseScript = release));
  const appScript = /\/assets\/mountPage-[\w-]+\.js$/;
  await page.route(appScript, async (route) => {
    await scriptHeld;
    await route.continue();
  });
  // The load event may wait for the held script.
  await page.reload({ waitUntil: "commit" });
  await whileHeld();
  releaseScript();
  await frameRendered(page);
  await page.unroute(appScript);
}

export const cases = [
  {
    name: "first run leads into the frame and the tour",
    async run({ page, baseUrl, artifacts }) {
      await page.goto(`${baseUrl}/`);
      await page.getByTestId("first-run").waitFor();
      await page.getByRole("button", { name: "Get started" }).click();
      await page.getByRole("button", { name: "Auto-detect" }).click();
      // The found folder's path is cut at its start, so its end, which confirms it, stays in view.
      const path = page.getByTestId("firstrun-path").locator('[data-slot="truncated-text"]');
      await path.and(page.locator('[data-truncated="true"]')).waitFor();
      const { box, text, whole } = await path.evaluate((element) => ({
        box: element.getBoundingClientRect().toJSON(),
        text: element.querySelector("bdi").getBoundingClientRect().toJSON(),
        whole: element.textContent,
      }));
      assert.ok(text.left < box.left && text.right <= box.right + 1, `the path is not cut at its start: ${whole}`);
      assert.match(whole, /\/World of Warcraft\/_retail_$/);
      await path.focus();
      await page.locator('[data-slot="tooltip-content"]').getByText(whole).waitFor();
      await page.screenshot({ path: join(artifacts, "first-run-confirm.png") });
      await page.getByRole("button", { name: "Continue" }).click();
      const tour = page.locator(".qmw-tour");
      await tour.waitFor();
      assert.equal(await tour.getAttribute("data-step"), "welcome");
      assert.equal(await page.evaluate(() => localStorage.getItem("qmw.firstrun.complete")), "1");
    },
  },
  {
    name: "navigation switches views and gated views show their access cards",
    async run({ page, baseUrl, artifacts }) {
      await openFrame(page, baseUrl);
      // Once the quiet start-up scan has landed (the attention badge shows), the line shows the readiness state.
      await navButton(page, "packages")
        .locator("xpath=..")
        .locator('[data-slot="sidebar-menu-badge"]')
        .getByText("1")
        .waitFor();
      await page.getByTestId("status-text").getByText("Raid check needs attention.", { exact: true }).waitFor();
      assert.equal(await page.getByTestId("status-folder").textContent(), "World of Warcraft/_retail_");
      await page.screenshot({ path: join(artifacts, "raid-check.png") });

      const expectations = [
        ["packages", "2 addons, assets & configs"],
        ["scout", "Sign in for Officer+ access."],
        ["presets", "Guild-curated SavedVariables"],
        ["raid-signups", "Signup sheet"],
        ["bosses", "Boss Tools is in beta."],
        ["coach", "Marshal 14 is in beta."],
        ["settings", "Setup and sync"],
      ];
      for (const [id, heading] of expectations) {
        await navButton(page, id).click();
        assert.equal(await currentView(page), id);
        await page.getByText(heading, { exact: true }).first().waitFor();
        await page.screenshot({ path: join(artifacts, `view-${id}.png`) });
      }
      await navButton(page, "bosses").click();
      await page
        .getByText("Officers are kicking the tires now. Sign in — when we open it up, the tab shows up on next sync.")
        .waitFor();
      for (const label of ["Recruit Scout", "Boss Tools", "Marshal 14"]) {
        await page.getByRole("img", { name: `${label} requires sign-in` }).waitFor();
      }
      assert.equal(await page.getByRole("img", { name: "Raid Signups requires sign-in" }).count(), 0);
    },
  },
  {
    name: "a missing native command shows its error in the status line",
    async run({ page, baseUrl }) {
      await openFrame(page, baseUrl, { missing: ["install_package"] });
      await navButton(page, "packages").click();
      await page.getByRole("button", { name: "Install" }).click();
      await page.getByText("command install_package not found").waitFor();
      await navButton(page, "settings").click();
      assert.equal(
        await page
          .getByTestId("server-sync-line")
          .textContent()
          .then((t) => t.startsWith("toolkit v0.3.5 · synced")),
        true,
      );
    },
  },
  {
    name: "the tour walks eight steps and ends on the raid check",
    async run({ page, baseUrl, artifacts }) {
      await openFrame(page, baseUrl, { tour: true });
      const tip = page.locator(".qmw-tour-tip");
      for (let step = 0; step < TOUR_TITLES.length; step += 1) {
        await tip.getByText(TOUR_TITLES[step]).waitFor();
        assert.equal(await tip.locator(".eyebrow").first().textContent(), `Tour · ${step + 1} of 8`);
        if (step === 2) assert.equal(await currentView(page), "packages");
        if (step === 3) {
          // A pug sees the access card, so the step falls back to a centred tip without a hole.
          assert.equal(await tip.getAttribute("data-placement"), "center");
          assert.equal(await page.locator(".qmw-tour-ring").count(), 0);
        }
        if (step === 6) await page.locator(".qmw-ingame").waitFor();
        if (step === 7) await page.screenshot({ path: join(artifacts, "tour-settings.png") });
        await page.keyboard.press(step === 7 ? "Enter" : "ArrowRight");
      }
      await page.getByText("You're all set.").waitFor();
      await page.getByRole("button", { name: "Go to Raid Check" }).click();
      assert.equal(await currentView(page), "check");
      assert.equal(await page.evaluate(() => localStorage.getItem("qmw.tour.complete")), "1");
    },
  },
  {
    name: "Escape skips the tour without the closing dialog",
    async run({ page, baseUrl }) {
      await openFrame(page, baseUrl, { tour: true });
      await page.locator(".qmw-tour-tip").waitFor();
      await page.keyboard.press("Escape");
      await page.locator(".qmw-tour").waitFor({ state: "detached" });
      assert.equal(await page.getByText("You're all set.").count(), 0);
      assert.equal(await page.evaluate(() => localStorage.getItem("qmw.tour.complete")), "1");
    },
  },
  {
    name: "Ctrl+B collapses the sidebar and records it in the cookie",
    async run({ page, baseUrl }) {
      await openFrame(page, baseUrl);
      const sidebar = page.locator('[data-slot="sidebar"]').first();
      assert.equal(await sidebar.getAttribute("data-state"), "expanded");
      await page.keyboard.press("Control+b");
      assert.equal(await sidebar.getAttribute("data-state"), "collapsed");
      assert.match(await page.evaluate(() => document.cookie), /sidebar_state=false/);
      // Collapsed to icons, locked items name the tier they need.
      await navButton(page, "scout").hover();
      await page.getByRole("tooltip").getByText("Recruit Scout - Officer+ only").waitFor();
      await page.reload();
      await frameRendered(page);
      assert.equal(await page.locator('[data-slot="sidebar"]').first().getAttribute("data-state"), "expanded");
    },
  },
  {
    name: "an officer uses the board coach and snaps it out once",
    async run({ page, baseUrl, artifacts, context }) {
      await openFrame(page, baseUrl, { tier: "officer" });
      await navButton(page, "bosses").click();
      for (const square of [1, 5, 9])
        await page.getByRole("button", { name: new RegExp(`^Square ${square}\\b`) }).click();
      await page
        .getByText("Click the square that actually gets claimed to record it. Highlighted 9 is the call.")
        .waitFor();
      assert.equal(await page.locator(".board-callout .board-row").first().textContent(), "Break5 + 1");
      await page.screenshot({ path: join(artifacts, "view-bosses-officer.png") });

      const overlay = await context.newPage();
      await overlay.goto(`${baseUrl}/?overlay=averzian-board`);
      await overlay.getByText("Break", { exact: false }).first().waitFor();
      await overlay.getByRole("button", { name: "Square 9", exact: true }).click();
      // The claim made in the overlay reaches the main window at once.
      await page.getByText("No portals claimed yet.").waitFor({ state: "detached" });
      await page.getByText("1: 9").waitFor();
      await overlay.screenshot({ path: join(artifacts, "overlay.png") });

      const snap = page.getByRole("button", { name: "Snap out" });
      await Promise.all([snap.click(), snap.click()]);
      // The opening ends by keeping the window on top; a second one would have started by then.
      await page.waitForFunction(() => window.__qmCalls.some((c) => c.name === "plugin:window|set_always_on_top"));
      const creates = await page.evaluate(() =>
        window.__qmCalls.filter((c) => c.name === "plugin:webview|create_webview_window"),
      );
      assert.equal(creates.length, 1);
      assert.equal(creates[0].args.label, "boss-tool-overlay-imperator-averzian-board-coach");
      assert.equal(creates[0].args.url, "/?overlay=averzian-board");
    },
  },
  {
    name: "a returning player's window shows its first view before the app's script runs, and the app takes its place",
    async run({ page, baseUrl, artifacts }) {
      await openFrame(page, baseUrl);
      const layout = () =>
        page.evaluate(() =>
          [...document.querySelectorAll('[data-tour^="nav-"], [data-slot="status-line"], .qmw-brand')].map(
            (element) => {
              const { x, y, width, height } = element.getBoundingClientRect();
              return [element.getAttribute("data-tour") ?? element.className, x, y, width, height];
            },
          ),
        );
      let prerenderedLayout;
      await withAppScriptHeld(page, async () => {
        const prerendered = page.locator('#root[data-prerendered="returning"]');
        await prerendered.getByTestId("status-text").getByText("Starting Quillmarrow…").waitFor();
        // It claims no viewer before start-up has read one.
        await prerendered.getByText("Checking your Discord sign-in…").waitFor();
        await prerendered.getByText("Checking account…").waitFor();
        assert.equal(await page.evaluate(() => document.getElementById("root").getAttribute("aria-busy")), "true");
        await page.screenshot({ path: join(artifacts, "prerendered-view.png") });
        prerenderedLayout = await layout();
        // The player's click on the view that stands there counts.
        await navButton(page, "packages").click();
      });
      assert.equal(await page.evaluate(() => document.getElementById("root").hasAttribute("aria-busy")), false);
      assert.deepEqual(await layout(), prerenderedLayout);
      assert.equal(await currentView(page), "packages");
      await navButton(page, "settings").click();
      assert.equal(await currentView(page), "settings");
    },
  },
  {
    name: "a press or a key on the first view acts on the same control once the app has taken its place",
    async run({ page, baseUrl }) {
      await openFrame(page, baseUrl);
      // Pressed on the first view, released on the app's.
      const settings = await navButton(page, "settings").boundingBox();
      await withAppScriptHeld(page, async () => {
        await page.locator("#root[data-prerendered]").waitFor();
        await page.mouse.move(settings.x + settings.width / 2, settings.y + settings.height / 2);
        await page.mouse.down();
      });
      assert.equal(await currentView(page), "check");
      await page.mouse.up();
      await page.locator('.qmw-view[data-view="settings"]').waitFor();

      // Focus and Enter on the first view; focus stays on that control in the app's.
      await withAppScriptHeld(page, async () => {
        await page.locator("#root[data-prerendered]").waitFor();
        await navButton(page, "presets").focus();
        await page.keyboard.press("Enter");
      });
      await page.locator('.qmw-view[data-view="presets"]').waitFor();
      assert.equal(await page.evaluate(() => document.activeElement?.getAttribute("data-tour")), "nav-presets");

      // A press released somewhere else is no click.
      await withAppScriptHeld(page, async () => {
        await page.locator("#root[data-prerendered]").waitFor();
        await page.mouse.move(settings.x + settings.width / 2, settings.y + settings.height / 2);
        await page.mouse.down();
      });
      await page.mouse.move(settings.x + settings.width + 300, settings.y + 200);
      await page.mouse.up();
      assert.equal(await currentView(page), "check");
    },
  },
  {
    name: "a narrow window puts the sidebar in a drawer",
    viewport: { width: 700, height: 640 },
    async run({ page, baseUrl }) {
      await openFrame(page, baseUrl);
      await page.getByRole("button", { name: "Toggle Sidebar" }).first().click();
      await page.getByRole("dialog").getByText("Workspace").waitFor();
      await page.getByRole("dialog").locator('[data-tour="nav-settings"]').click();
      assert.equal(await currentView(page), "settings");
    },
  },
  {
    name: "a keyboard player skips to the view, and focus goes on to the next row when an installed one leaves",
    async run({ page, baseUrl }) {
      await openFrame(page, baseUrl, { many: 2 });
      const rows = page.locator('[data-testid="next-action"]');
      await rows.nth(2).waitFor();
      const focused = () =>
        page.evaluate(() => ({
          text: document.activeElement?.textContent?.trim() ?? "",
          id: document.activeElement?.id ?? "",
          row: document.activeElement?.closest("[data-row-id]")?.getAttribute("data-row-id") ?? null,
          inView: document.activeElement?.closest("#qmw-view") !== null,
        }));
      await page.keyboard.press("Tab");
      assert.equal((await focused()).text, "Skip to main content");
      await page.keyboard.press("Enter");
      assert.equal((await focused()).id, "qmw-view");
      // The next stop is the view's own first control, past the navigation and the banner.
      await page.keyboard.press("Tab");
      assert.deepEqual(await focused(), { text: "Update all (3)", id: "", row: null, inView: true });

      const [first, second] = await rows.evaluateAll((items) => items.map((item) => item.getAttribute("data-row-id")));
      await rows.first().getByRole("button").focus();
      await page.keyboard.press("Enter");
      await page.locator(`[data-row-id="${first}"]`).waitFor({ state: "detached" });
      await page.waitForFunction(
        (id) => document.activeElement?.closest("[data-row-id]")?.getAttribute("data-row-id") === id,
        second,
      );
      assert.equal((await focused()).row, second);
    },
  },
];
