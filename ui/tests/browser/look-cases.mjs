// The browser cases about what the page looks like: where the tour's cards sit, the alignment
// of the Configs header, the board's break targets, and the faces the text is drawn in.
import assert from "node:assert/strict";
import { join } from "node:path";
import { contrast, over, parseColour } from "./colour.mjs";
import { TOUR_TITLES, navButton, openFrame } from "./frame.mjs";
import { installProbes, seriousViolations } from "./page-probes.mjs";

const SIZES = [
  { width: 1120, height: 720 },
  { width: 940, height: 620 },
];

// The element's box once its entrance animations have run. An animation cancelled part-way (the
// card drawn again) rejects its promise and may be followed by another, so this waits until no
// finite animation is left running.
async function settledBox(locator) {
  await locator.evaluate(async (element) => {
    const running = () =>
      element
        .getAnimations({ subtree: true })
        .filter(
          (animation) =>
            animation.playState === "running" && animation.effect?.getComputedTiming().endTime !== Infinity,
        );
    for (let left = running(); left.length > 0; left = running()) {
      await Promise.all(left.map((animation) => animation.finished.catch(() => undefined)));
    }
  });
  return locator.boundingBox();
}

function assertInside(box, { width, height }, what) {
  const inside = box.x >= 0 && box.y >= 0 && box.x + box.width <= width && box.y + box.height <= height;
  assert.ok(inside, `${what} at ${JSON.stringify(box)} leaves the ${width} × ${height} window`);
}

// How far a break target's ring stands out from the square it marks: the WCAG figure for a control's
// edge. A transparent window shows whatever is behind it, so the square is taken over white there.
async function breakRingContrast(page) {
  const square = page.locator(".board-square.is-break").first();
  await settledBox(square);
  const { ring, fill, body } = await square.evaluate((element) => ({
    ring: getComputedStyle(element).boxShadow,
    fill: getComputedStyle(element).backgroundColor,
    body: getComputedStyle(document.body).backgroundColor,
  }));
  const behind = parseColour(body);
  const base = over(parseColour(fill), behind[3] === 0 ? [255, 255, 255] : behind.slice(0, 3));
  return contrast(over(parseColour(ring), base), base);
}

// Every @font-face of the page's style sheets: family, weight, file, subset and display rule.
const fontFaces = (page) =>
  page.evaluate(() =>
    [...document.styleSheets]
      .flatMap((sheet) => [...sheet.cssRules])
      .filter((rule) => rule instanceof CSSFontFaceRule)
      .map((rule) => ({
        family: rule.style.getPropertyValue("font-family").replaceAll('"', ""),
        weight: rule.style.getPropertyValue("font-weight"),
        file: /url\("?([^")]+)"?\)/.exec(rule.style.getPropertyValue("src"))[1],
        range: rule.style.getPropertyValue("unicode-range"),
        display: rule.style.getPropertyValue("font-display"),
      })),
  );

// The faces Chrome draws each text in the mono face with, by the weight it asks for.
async function monoTexts(page, cdp) {
  const count = await page.evaluate(() => {
    let n = 0;
    for (const element of document.querySelectorAll("body *")) {
      const hasText = [...element.childNodes].some(
        (node) => node.nodeType === Node.TEXT_NODE && node.textContent.trim(),
      );
      if (!hasText || !getComputedStyle(element).fontFamily.includes("IBM Plex Mono")) continue;
      element.setAttribute("data-qm-mono", String(n++));
    }
    return n;
  });
  const { root } = await cdp.send("DOM.getDocument", { depth: -1 });
  const texts = [];
  for (let index = 0; index < count; index += 1) {
    const { nodeId } = await cdp.send("DOM.querySelector", {
      nodeId: root.nodeId,
      selector: `[data-qm-mono="${index}"]`,
    });
    const { fonts } = await cdp.send("CSS.getPlatformFontsForNode", { nodeId });
    const drawnIn = fonts.sort((a, b) => b.glyphCount - a.glyphCount)[0];
    texts.push(
      await page.locator(`[data-qm-mono="${index}"]`).evaluate(
        (element, face) => ({
          text: element.textContent.trim().slice(0, 40),
          weight: getComputedStyle(element).fontWeight,
          face,
        }),
        drawnIn ? { family: drawnIn.familyName, custom: drawnIn.isCustomFont } : null,
      ),
    );
  }
  await page.evaluate(() =>
    document.querySelectorAll("[data-qm-mono]").forEach((element) => element.removeAttribute("data-qm-mono")),
  );
  return texts;
}

function assertDrawnInShippedMono(texts, shippedWeights, where) {
  for (const { text, weight, face } of texts) {
    assert.ok(
      shippedWeights.includes(weight),
      `${where}: "${text}" asks for mono weight ${weight}; shipped: ${shippedWeights}`,
    );
    // Hidden texts are not drawn at all.
    if (face)
      assert.ok(
        face.custom && face.family.startsWith("IBM Plex Mono"),
        `${where}: "${text}" is drawn in ${face.family}`,
      );
  }
}

export const lookCases = SIZES.flatMap((size) =>
  ["pug", "officer"].map((tier) => ({
    name: `every tour card stays inside the ${size.width} × ${size.height} window for a ${tier}`,
    viewport: size,
    async run({ page, baseUrl, artifacts }) {
      await openFrame(page, baseUrl, { tier, tour: true });
      const tip = page.locator(".qmw-tour-tip");
      for (let step = 0; step < TOUR_TITLES.length; step += 1) {
        await tip.getByText(TOUR_TITLES[step]).waitFor();
        const box = await settledBox(tip);
        assertInside(box, size, `step ${step + 1}'s card`);
        if ((await tip.getAttribute("data-placement")) === "center") {
          assert.ok(Math.abs(box.x + box.width / 2 - size.width / 2) <= 1, `step ${step + 1} is not centred across`);
          assert.ok(Math.abs(box.y + box.height / 2 - size.height / 2) <= 1, `step ${step + 1} is not centred down`);
        }
        if (step === 4) {
          // The hole rings the Configs header, not the whole view.
          const header = await page.locator('[data-tour="configs-header"]').boundingBox();
          const ring = await page.locator(".qmw-tour-ring").boundingBox();
          assert.deepEqual(
            [ring.x, ring.y, ring.width, ring.height].map(Math.round),
            [header.x - 8, header.y - 8, header.width + 16, header.height + 16].map(Math.round),
          );
          assert.equal(await page.locator('[data-tour="configs-header"]').getAttribute("data-slot"), "page-header");
        }
        await page.screenshot({ path: join(artifacts, `tour-${size.width}x${size.height}-${tier}-${step + 1}.png`) });
        // The card's own button moves on, so it must be on screen to be clicked.
        await tip.getByRole("button", { name: step === 7 ? "Finish" : step === 0 ? "Start tour" : "Next" }).click();
      }
      await page.getByText("You're all set.").waitFor();
    },
  })),
).concat([
  {
    name: "the Configs header keeps its backup lines on one axis at the header's right edge",
    async run({ page, baseUrl, artifacts }) {
      for (const size of SIZES) {
        await page.setViewportSize(size);
        await openFrame(page, baseUrl, { presets: true });
        await navButton(page, "presets").click();
        const header = page.locator('[data-tour="configs-header"]');
        const lastBackup = header.getByText(/^Last backup · /);
        await lastBackup.waitFor();
        const counts = header.getByText("1 applied · 1 backup kept", { exact: true });
        const edges = [await settledBox(header), await lastBackup.boundingBox(), await counts.boundingBox()].map(
          (box) => Math.round(box.x + box.width),
        );
        assert.deepEqual(
          edges,
          [edges[0], edges[0], edges[0]],
          `right edges of the header and its two lines at ${size.width}`,
        );
        await page.screenshot({ path: join(artifacts, `view-presets-${size.width}x${size.height}.png`) });
      }
    },
  },
  {
    name: "the preset's staging note wraps as one sentence, breaking a line only where the next word does not fit",
    async run({ page, baseUrl, artifacts }) {
      await openFrame(page, baseUrl, { presets: true });
      await navButton(page, "presets").click();
      const note = page.getByTestId("staging-note");
      await settledBox(note);
      await page.evaluate(() => document.fonts.ready);
      // Every word with its box, in reading order, and the note's right edge.
      const { words, right } = await note.evaluate((element) => {
        const found = [];
        const walker = document.createTreeWalker(element, NodeFilter.SHOW_TEXT);
        for (let node = walker.nextNode(); node; node = walker.nextNode()) {
          for (const match of node.data.matchAll(/\S+/g)) {
            const range = document.createRange();
            range.setStart(node, match.index);
            range.setEnd(node, match.index + match[0].length);
            const box = range.getBoundingClientRect();
            found.push({ text: match[0], left: box.left, right: box.right, top: box.top, bottom: box.bottom });
          }
        }
        return { words: found, right: element.getBoundingClientRect().right };
      });
      assert.ok(words.length > 30, `the note has its words: ${words.map((word) => word.text).join(" ")}`);
      for (let i = 1; i < words.length; i += 1) {
        const [before, word] = [words[i - 1], words[i]];
        const newLine = word.top >= before.bottom - 1;
        if (!newLine) continue;
        const room = right - before.right;
        assert.ok(
          word.right - word.left + 4 > room,
          `"${word.text}" starts a line although it fits after "${before.text}" (${Math.round(room)} px left)`,
        );
      }
      await note.screenshot({ path: join(artifacts, "configs-staging-note.png") });
      await page.screenshot({ path: join(artifacts, "configs-pending-1120x720.png") });
    },
  },
  {
    name: "text is drawn in the bundled faces, in the weights shipped, preloaded and never held back",
    async run({ page, baseUrl, context, artifacts }) {
      const cdp = await context.newCDPSession(page);
      await cdp.send("DOM.enable");
      await cdp.send("CSS.enable");
      await page.goto(`${baseUrl}/`);
      const faces = await fontFaces(page);
      assert.deepEqual(
        faces.filter((face) => face.display !== "swap"),
        [],
        "faces that hold text back while they load",
      );
      // Every face of the page's latin text starts loading with the page.
      const preloaded = await page.evaluate(() =>
        [...document.querySelectorAll('link[rel="preload"][as="font"]')].map((link) => new URL(link.href).pathname),
      );
      const latin = faces.filter((face) => face.range === "" || /^U\+0-FF\b/.test(face.range)).map((face) => face.file);
      assert.deepEqual([...preloaded].sort(), [...latin].sort());
      const shippedWeights = faces.filter((face) => face.family === "IBM Plex Mono").map((face) => face.weight);
      assert.deepEqual(shippedWeights, ["500", "600"]);

      await page.getByRole("button", { name: "Get started" }).click();
      await page.getByRole("button", { name: "Auto-detect" }).click();
      await page.getByTestId("firstrun-path").waitFor();
      await page.evaluate(() => document.fonts.ready);
      const confirm = await monoTexts(page, cdp);
      assert.ok(
        confirm.some(({ text }) => text.startsWith("/home/raider/")),
        JSON.stringify(confirm),
      );
      assertDrawnInShippedMono(confirm, shippedWeights, "first-run confirm step");
      await page.screenshot({ path: join(artifacts, "first-run-confirm.png") });

      // As the shell does for the app's pages, so Recruit Scout shows its watcher at work.
      await context.grantPermissions(["clipboard-read"], { origin: baseUrl });
      await openFrame(page, baseUrl, { tier: "officer", presets: true });
      for (const id of ["check", "packages", "scout", "presets", "raid-signups", "bosses", "coach", "settings"]) {
        await navButton(page, id).click();
        await page.locator(`.qmw-view[data-view="${id}"]`).waitFor();
        await page.evaluate(() => document.fonts.ready);
        assertDrawnInShippedMono(await monoTexts(page, cdp), shippedWeights, `view ${id}`);
        await page.screenshot({ path: join(artifacts, `view-officer-${id}.png`) });
      }
    },
  },
  {
    name: "the two squares to break stand out in the main window and in the overlay",
    async run({ page, baseUrl, context, artifacts }) {
      await openFrame(page, baseUrl, { tier: "officer" });
      await navButton(page, "bosses").click();
      for (const square of [1, 5, 9])
        await page.getByRole("button", { name: new RegExp(`^Square ${square}\\b`) }).click();
      assert.equal(await page.locator(".board-square.is-break").count(), 2);
      // The squares' names still hold what they show once marked.
      await installProbes(page);
      assert.deepEqual(await seriousViolations(page), []);
      const main = await breakRingContrast(page);
      assert.ok(main >= 3, `break ring contrast ${main.toFixed(2)} in the main window`);

      const overlay = await context.newPage();
      await overlay.goto(`${baseUrl}/?overlay=averzian-board`);
      await overlay.locator(".board-square.is-break").nth(1).waitFor();
      const onOverlay = await breakRingContrast(overlay);
      assert.ok(onOverlay >= 3, `break ring contrast ${onOverlay.toFixed(2)} in the overlay`);
      // The break tint survives the overlay's dark square fill.
      const fills = await overlay.evaluate(() =>
        ["9", "5"].map((n) => getComputedStyle(document.querySelector(`[aria-label="Square ${n}"]`)).backgroundImage),
      );
      assert.equal(fills[0], "none", "the square to let claim has no tint");
      assert.notEqual(fills[1], "none", "a break target keeps its tint");
      await page.screenshot({ path: join(artifacts, "view-bosses-break.png") });
      await overlay.screenshot({ path: join(artifacts, "overlay-break.png") });
    },
  },
]);
