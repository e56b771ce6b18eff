// What the browser cases measure inside the page as every player meets it: axe-core's findings, the
// focus ring each Tab stop shows and its contrast, the controls Tab never reaches, and whatever leaves
// the window sideways.
import axe from "axe-core";
import { contrast, luminance, over } from "./colour.mjs";

// Runs in the page (installed by `installProbes`): the colour math comes from colour.mjs by name.
function pageProbes() {
  const canvas = document.createElement("canvas");
  canvas.width = canvas.height = 1;
  const context = canvas.getContext("2d", { willReadFrequently: true });
  // Any CSS colour (rgb, oklab, color-mix results) as [r, g, b, alpha].
  const rgba = (text) => {
    context.clearRect(0, 0, 1, 1);
    context.fillStyle = "transparent";
    context.fillStyle = text;
    context.fillRect(0, 0, 1, 1);
    const [r, g, b, a] = context.getImageData(0, 0, 1, 1).data;
    return [r, g, b, a / 255];
  };

  // The colour an element's box sits on: its own fill (when asked) and its ancestors', from the page down.
  const backdrop = (element) => {
    const fills = [];
    for (let node = element; node instanceof Element; node = node.parentElement) {
      const fill = rgba(getComputedStyle(node).backgroundColor);
      if (fill[3] > 0) fills.push(fill);
      if (fill[3] >= 1) break;
    }
    return fills.reverse().reduce((base, fill) => over(fill, base), [255, 255, 255]);
  };

  // "rgb(1, 2, 3) 0px 0px 0px 2px inset, …" as its shadows.
  const shadowsOf = (text) =>
    text === "none"
      ? []
      : text.split(/,(?![^(]*\))/).map((shadow) => {
          const colour = /^\s*([a-z-]+\([^)]*\)|#\w+|[a-z]+)/i.exec(shadow)?.[1] ?? "transparent";
          const [, , blur = 0, spread = 0] = [...shadow.replace(colour, "").matchAll(/-?[\d.]+px/g)].map((m) =>
            parseFloat(m[0]),
          );
          return { colour, blur, spread, inset: /\binset\b/.test(shadow) };
        });

  // How opaque an element is drawn, its ancestors' opacity included.
  const opacityOf = (element) => {
    let opacity = 1;
    for (let node = element; node instanceof Element; node = node.parentElement)
      opacity *= parseFloat(getComputedStyle(node).opacity);
    return opacity;
  };
  const faded = (colour, opacity) => {
    const [r, g, b, a] = rgba(colour);
    return [r, g, b, a * opacity];
  };

  const look = (element) => {
    const style = getComputedStyle(element);
    return [style.outlineStyle, style.outlineWidth, style.outlineColor, style.outlineOffset, style.boxShadow].join("|");
  };

  const CONTROLS =
    'a[href], button, input, select, textarea, summary, [tabindex], [role="button"], [role="link"], [role="tab"], [role="checkbox"], [role="switch"], [role="radio"], [role="menuitem"], [role="option"]';
  // Wrappers that draw the ring of the field inside them.
  const RING_HOLDERS = '[data-slot="input-group"]';
  // Items of a group that Tab enters once and arrows move through.
  const ROVING = '[role="group"], [role="tablist"], [role="toolbar"], [role="radiogroup"], [role="menu"]';

  const shown = (element) =>
    element.getClientRects().length > 0 &&
    getComputedStyle(element).visibility === "visible" &&
    !element.closest('[inert], [aria-hidden="true"]');

  const nameOf = (element) => {
    const text = (element.getAttribute("aria-label") || element.textContent || element.getAttribute("title") || "")
      .replace(/\s+/g, " ")
      .trim()
      .slice(0, 60);
    const slot = element.getAttribute("data-slot");
    return `<${element.tagName.toLowerCase()}${slot ? ` ${slot}` : ""}> "${text}"`;
  };

  // The part of a ring no ancestor that hides its overflow cuts off, side by side.
  const clippedSides = (element, reach) => {
    const box = element.getBoundingClientRect();
    const ring = { left: box.left - reach, top: box.top - reach, right: box.right + reach, bottom: box.bottom + reach };
    const sides = new Set();
    for (let node = element.parentElement; node; node = node.parentElement) {
      const style = getComputedStyle(node);
      // Past the box that scrolls, a ring is cut only where the player has not scrolled to.
      if (/auto|scroll/.test(style.overflowX + style.overflowY)) break;
      const clip = node.getBoundingClientRect();
      const hides = (overflow) => overflow === "hidden" || overflow === "clip";
      if (hides(style.overflowX)) {
        if (ring.left < clip.left + node.clientLeft - 0.5) sides.add("left");
        if (ring.right > clip.left + node.clientLeft + node.clientWidth + 0.5) sides.add("right");
      }
      if (hides(style.overflowY)) {
        if (ring.top < clip.top + node.clientTop - 0.5) sides.add("top");
        if (ring.bottom > clip.top + node.clientTop + node.clientHeight + 0.5) sides.add("bottom");
      }
    }
    return [...sides];
  };

  // What shows that an element has focus: the outline and rings it has now and did not have at rest,
  // each with its contrast against the colour next to it.
  const indicators = (element, atRest) => {
    const style = getComputedStyle(element);
    const found = [];
    const width = parseFloat(style.outlineWidth);
    const offset = parseFloat(style.outlineOffset);
    const restLook = atRest ?? "";
    const opacity = opacityOf(element);
    if (
      style.outlineStyle !== "none" &&
      width > 0 &&
      !restLook.startsWith(`${style.outlineStyle}|${style.outlineWidth}|${style.outlineColor}`)
    ) {
      const next = backdrop(offset + width <= 0 ? element : element.parentElement);
      found.push({
        by: "outline",
        width,
        contrast: contrast(over(faded(style.outlineColor, opacity), next), next),
        clipped: clippedSides(element, Math.max(0, offset + width)),
      });
    }
    const restShadows = restLook.split("|")[4] ?? "none";
    if (style.boxShadow !== restShadows) {
      for (const shadow of shadowsOf(style.boxShadow)) {
        if (shadow.spread < 1 || shadow.blur > 0) continue;
        const next = backdrop(shadow.inset ? element : element.parentElement);
        found.push({
          by: "ring",
          width: shadow.spread,
          contrast: contrast(over(faded(shadow.colour, opacity), next), next),
          clipped: shadow.inset ? [] : clippedSides(element, shadow.spread),
        });
      }
    }
    return found;
  };

  let rest = new WeakMap();
  const viewport = () => document.querySelector('[data-slot="scroll-area-viewport"]');

  return {
    // Remembers how every control looks without focus, and, unless told to stay, puts the start of
    // Tab order at the top.
    startWalk({ stay = false } = {}) {
      rest = new WeakMap();
      // The element with focus now (a dialog's first field) is not at rest: it is measured against nothing.
      for (const element of document.querySelectorAll(`${CONTROLS}, ${RING_HOLDERS}`))
        if (!element.contains(document.activeElement)) rest.set(element, look(element));
      for (const element of document.querySelectorAll("[data-qm-stop]")) element.removeAttribute("data-qm-stop");
      if (stay) return;
      // Left in place until focus has moved on: the page would move focus that it saw vanish.
      const start = document.createElement("span");
      start.tabIndex = -1;
      start.setAttribute("data-qm-start", "");
      document.body.prepend(start);
      start.focus();
    },
    // The element Tab landed on, with its ring (its transitions run to their end) and where it sits.
    stop(index) {
      document.querySelector("[data-qm-start]")?.remove();
      const element = document.activeElement;
      if (!element || element === document.body) return null;
      const holder = element.closest(RING_HOLDERS) ?? element;
      for (const animation of holder.getAnimations()) {
        try {
          animation.finish();
        } catch {
          // A looping animation has no end; the ring is not drawn by one.
        }
      }
      const seen = element.getAttribute("data-qm-stop");
      if (seen === null) element.setAttribute("data-qm-stop", String(index));
      const box = element.getBoundingClientRect();
      return {
        seen: seen !== null,
        name: nameOf(element),
        indicators: indicators(holder, rest.get(holder)),
        inWindow: box.left >= -0.5 && box.right <= window.innerWidth + 0.5,
        box: `${Math.round(box.left)}–${Math.round(box.right)} px of ${window.innerWidth}`,
        viewScrolledSideways: (viewport()?.scrollLeft ?? 0) !== 0,
      };
    },
    // Controls on screen that Tab never reached, counting a group Tab enters once as reached by any item.
    unreached(within) {
      const root = within ? document.querySelector(within) : document;
      // A group root that hands focus to one of its items counts as reached with that item.
      const reached = (element) =>
        element.hasAttribute("data-qm-stop") || element.querySelector("[data-qm-stop]") !== null;
      return [...root.querySelectorAll(CONTROLS)]
        .filter((element) => shown(element) && !element.disabled && !reached(element))
        .filter((element) => {
          if (element.tabIndex >= 0) return true;
          const group = element.parentElement?.closest(ROVING);
          return group !== null && group !== undefined && ![...group.querySelectorAll(CONTROLS)].some(reached);
        })
        .map(nameOf);
    },
    activeInside(selector) {
      const active = document.activeElement;
      return Boolean(active && active !== document.body && active.closest(selector));
    },
    activeName: () => (document.activeElement ? nameOf(document.activeElement) : "nothing"),
    markOpener() {
      document.activeElement?.setAttribute("data-qm-opener", "");
    },
    openerHasFocus() {
      const active = document.activeElement;
      const opener = document.querySelector("[data-qm-opener]");
      opener?.removeAttribute("data-qm-opener");
      return opener !== null && active === opener;
    },
    // Elements that reach past the window's right edge, outside the kit's table container, and the
    // scrolling boxes they widen.
    sideways() {
      const found = [];
      const wide = (element) => element.scrollWidth > element.clientWidth + 1;
      const scroller = viewport();
      if (document.documentElement.scrollWidth > window.innerWidth + 1) found.push("the page scrolls sideways");
      if (scroller && wide(scroller)) found.push("the view scrolls sideways");
      const bar = document.querySelector('[data-slot="status-line"]');
      if (bar && wide(bar)) found.push("the status line runs past its edge");
      const limit = scroller ? scroller.getBoundingClientRect().right : window.innerWidth;
      for (const element of document.querySelectorAll("main *")) {
        if (element.closest('[data-slot="table-container"]') || !shown(element)) continue;
        const box = element.getBoundingClientRect();
        if (box.width > 0 && box.right > limit + 1 && !wide(element.parentElement))
          found.push(`${nameOf(element)} reaches ${Math.round(box.right - limit)} px past the edge`);
      }
      return found.slice(0, 12);
    },
  };
}

// Installs the probes and axe-core into the page (again after a reload).
export async function installProbes(page) {
  await page.evaluate(
    `(() => { const over = ${over}; ${luminance}; const contrast = ${contrast}; window.__qmProbes = (${pageProbes})(); })();`,
  );
  if (!(await page.evaluate(() => "axe" in window))) await page.evaluate(axe.source);
}

// axe-core's serious and critical findings on the page as it stands, one line per rule and element.
export async function seriousViolations(page) {
  const violations = await page.evaluate(async () => {
    const { violations } = await window.axe.run(document, { resultTypes: ["violations"] });
    return violations
      .filter((violation) => violation.impact === "serious" || violation.impact === "critical")
      .map((violation) => ({
        rule: `${violation.id} (${violation.impact})`,
        nodes: violation.nodes.map((node) => `${node.target.join(" ")}: ${node.failureSummary.replace(/\s+/g, " ")}`),
      }));
  });
  return violations.flatMap(({ rule, nodes }) => nodes.slice(0, 6).map((node) => `axe ${rule} ${node}`));
}

// Why a Tab stop's focus cannot be seen, or nothing.
export function focusProblem(stop) {
  const visible = stop.indicators.filter((found) => found.width >= 2 && found.clipped.length === 0);
  if (visible.length === 0) {
    const seen = stop.indicators.map((found) => `${found.by} ${found.width}px cut ${found.clipped.join("/")}`);
    return `${stop.name} shows no focus ring${seen.length ? ` (${seen.join(", ")})` : ""}`;
  }
  const best = Math.max(...visible.map((found) => found.contrast));
  return best >= 3 ? null : `${stop.name} shows focus at ${best.toFixed(2)}:1`;
}

// Tabs from the top of the page until focus comes round again; says what cannot be reached or seen.
export async function tabThrough(page, { limit = 250 } = {}) {
  const problems = [];
  await page.evaluate(() => window.__qmProbes.startWalk());
  let stops = 0;
  for (; stops < limit; stops += 1) {
    await page.keyboard.press("Tab");
    const stop = await page.evaluate((index) => window.__qmProbes.stop(index), stops);
    if (stop === null ? stops > 0 : stop.seen) break;
    if (stop === null) continue;
    const focus = focusProblem(stop);
    if (focus) problems.push(focus);
    if (!stop.inWindow) problems.push(`${stop.name} lies outside the window when focused, at ${stop.box}`);
    if (stop.viewScrolledSideways) problems.push(`focusing ${stop.name} scrolls the view sideways`);
  }
  if (stops === limit) problems.push(`Tab never came round in ${limit} stops`);
  for (const name of await page.evaluate(() => window.__qmProbes.unreached()))
    problems.push(`Tab never reaches ${name}`);
  return problems;
}

// Opens a dialog, sheet or menu from its opener by keyboard, then: focus moves in, Tab and Shift+Tab
// keep it inside on stops that show focus, Escape closes it and focus is back on the opener.
// `onOpen` may look at the open popup and hand back problems of its own.
export async function dialogProblems(page, { opener, popup, openKey = "Enter", onOpen }) {
  const problems = [];
  await opener.focus();
  await page.evaluate(() => window.__qmProbes.markOpener());
  await page.keyboard.press(openKey);
  await page.locator(popup).first().waitFor();
  const focusIn = await page
    .waitForFunction((selector) => window.__qmProbes.activeInside(selector), popup, { timeout: 2000 })
    .then(() => true)
    .catch(() => false);
  if (!focusIn) problems.push(`${popup}: focus stays on ${await page.evaluate(() => window.__qmProbes.activeName())}`);
  if (onOpen) problems.push(...(await onOpen()));
  await page.evaluate(() => window.__qmProbes.startWalk({ stay: true }));
  const inside = await page
    .locator(popup)
    .first()
    .locator("button, input, textarea, select, a[href], [tabindex]")
    .count();
  for (const key of ["Tab", "Shift+Tab"]) {
    for (let press = 0; press < inside + 2; press += 1) {
      await page.keyboard.press(key);
      if (!(await page.evaluate((selector) => window.__qmProbes.activeInside(selector), popup))) {
        problems.push(
          `${popup}: ${key} lets focus out to ${await page.evaluate(() => window.__qmProbes.activeName())}`,
        );
        break;
      }
      const focus = focusProblem(await page.evaluate((index) => window.__qmProbes.stop(index), press));
      if (focus) problems.push(`${popup}: ${focus}`);
    }
  }
  await page.keyboard.press("Escape");
  const closed = await page
    .locator(popup)
    .first()
    .waitFor({ state: "detached", timeout: 2000 })
    .then(() => true)
    .catch(() => false);
  if (!closed) problems.push(`${popup}: Escape does not close it`);
  else if (!(await page.evaluate(() => window.__qmProbes.openerHasFocus())))
    problems.push(
      `${popup}: focus goes to ${await page.evaluate(() => window.__qmProbes.activeName())}, not its opener`,
    );
  return [...new Set(problems)];
}
