import { flushSync } from "react-dom";
import { createRoot, hydrateRoot } from "react-dom/client";
import { App } from "@/app/App";
import { MainWindowPage } from "@/app/PageRoot";
import { prerenderedViewFor } from "@/app/prerenderedViews";
import { NAV_ITEMS } from "@/app/views";
import { PRERENDERED_VIEW_NAMES, prerenderView } from "@/app/prerenderViews";
import { STORAGE_KEYS } from "@/shared/storage";
import { frameAnswers } from "@tests/fixtures/frameAnswers";
import { viewer } from "@tests/fixtures/records";
import { installBridge } from "@tests/standInBridge";
import { screen, waitFor } from "@testing-library/react";

// An element tree as a list of lines that hold what its look depends on: tags, attributes and text.
// React's generated ids differ between the two renders and name nothing the player sees. Radix
// turns a scroll area's scrolling on from an effect, which markup never runs; a view at its top with
// the bars Radix draws looks the same either way.
function outline(root: Element): string[] {
  const styleText = (element: Element, value: string) => {
    const probe = document.createElement("div");
    probe.setAttribute("style", value);
    if (element.hasAttribute("data-radix-scroll-area-viewport")) probe.style.removeProperty("overflow-y");
    return probe.style.cssText;
  };
  const lines: string[] = [];
  // A copy with adjacent texts joined, without the marks the markup keeps them apart by.
  const joined = root.cloneNode(true) as Element;
  const walker = document.createTreeWalker(joined, NodeFilter.SHOW_COMMENT);
  const marks: Node[] = [];
  while (walker.nextNode()) marks.push(walker.currentNode);
  for (const mark of marks) mark.parentNode!.removeChild(mark);
  joined.normalize();
  const walk = (node: Node, depth: number) => {
    if (node.nodeType === Node.TEXT_NODE) {
      if (node.textContent?.trim()) lines.push(`${" ".repeat(depth)}"${node.textContent}"`);
      return;
    }
    if (!(node instanceof Element)) return;
    const attributes = [...node.attributes]
      .map(({ name, value }) => [name, name === "style" ? styleText(node, value) : value.replace(/«[^»]*»/g, "«id»")])
      .sort(([a], [b]) => a!.localeCompare(b!))
      .map(([name, value]) => `${name}=${value}`);
    lines.push(`${" ".repeat(depth)}<${node.localName} ${attributes.join(" ")}>`);
    node.childNodes.forEach((child) => walk(child, depth + 1));
  };
  joined.childNodes.forEach((child) => walk(child, 0));
  return lines;
}

const FLAGS = [STORAGE_KEYS.firstRunComplete, STORAGE_KEYS.signInBannerDismissed, STORAGE_KEYS.tourComplete];
const everyPageStorage = FLAGS.reduce<string[][]>((sets, flag) => sets.flatMap((set) => [set, [...set, flag]]), [[]]);

const storeFlags = (flags: string[]) => {
  localStorage.clear();
  for (const flag of flags) localStorage.setItem(flag, "1");
};

describe("prerendered views", () => {
  afterEach(() => {
    delete window.quillmarrow;
  });

  it.each(everyPageStorage.map((flags) => [flags.join(", ") || "nothing", flags]))(
    "with %s in page storage, the view the page shows first is the app's first view",
    (_, flags) => {
      storeFlags(flags);
      const name = prerenderedViewFor("", window.innerWidth);
      expect(name === null).toBe(!flags.includes(STORAGE_KEYS.firstRunComplete));
      if (!name) return;
      const prerendered = document.createElement("div");
      prerendered.innerHTML = prerenderView(name);
      storeFlags(flags);

      installBridge(frameAnswers({ retailPath: "/games/World of Warcraft/_retail_" }));
      const container = document.body.appendChild(document.createElement("div"));
      const page = createRoot(container);
      flushSync(() => page.render(<App />));
      try {
        expect(outline(prerendered)).toEqual(outline(container));
      } finally {
        page.unmount();
        container.remove();
      }
    },
  );

  it.each(PRERENDERED_VIEW_NAMES)(
    "the app takes the %s view's elements for its own, unchanged, and its controls answer",
    async (name) => {
      const container = document.body.appendChild(document.createElement("div"));
      container.innerHTML = prerenderView(name);
      const elements = [...container.querySelectorAll("*")];
      installBridge(frameAnswers({ retailPath: "/games/World of Warcraft/_retail_" }));
      const mismatches: unknown[] = [];
      // Those React finds between the markup and its render; it says so in the console, or gives
      // the markup up and draws the view again.
      const consoleError = vi.spyOn(console, "error").mockImplementation((...message) => {
        if (/hydrat/i.test(message.join(" "))) mismatches.push(message);
      });
      const page = flushSync(() =>
        hydrateRoot(container, <MainWindowPage />, { onRecoverableError: (error) => mismatches.push(error) }),
      );
      try {
        expect(mismatches).toEqual([]);
        expect(elements.filter((element) => !container.contains(element))).toEqual([]);
        elements
          .find((element) => element.getAttribute("data-tour") === "nav-packages")!
          .dispatchEvent(new MouseEvent("click", { bubbles: true }));
        await waitFor(() => expect(container.querySelector(".qmw-view")).toHaveAttribute("data-view", "packages"));
      } finally {
        consoleError.mockRestore();
        page.unmount();
        container.remove();
      }
    },
  );

  // Texts and names that say the player is signed out or has no folder, visible or named.
  const UNTRUE_BEFORE_START_UP = /signed out|pug\b|sign in|requires sign-in|no folder selected|\+ only/i;

  it.each(PRERENDERED_VIEW_NAMES)(
    "the %s view and the app's first render claim nothing of a signed-in player with a folder before start-up reads them",
    async (name) => {
      const prerendered = prerenderView(name);
      expect(prerendered).not.toMatch(UNTRUE_BEFORE_START_UP);

      const folder = "/games/World of Warcraft/_retail_";
      installBridge({
        ...frameAnswers({ retailPath: folder }),
        auth_viewer: () => viewer({ state: "signed-in", tier: "raider", username: "Thrallsworth" }),
      });
      const container = document.body.appendChild(document.createElement("div"));
      const page = createRoot(container);
      flushSync(() => page.render(<App />));
      try {
        expect(container.innerHTML).not.toMatch(UNTRUE_BEFORE_START_UP);
        expect(screen.getByTestId("status-folder")).toHaveTextContent("finding folder…");
        // Once start-up has read them, the facts.
        await waitFor(() => expect(screen.getByText("Thrallsworth")).toBeInTheDocument());
        await waitFor(() =>
          expect(screen.getByTestId("status-folder")).toHaveTextContent("World of Warcraft/_retail_"),
        );
        expect(screen.getByText("Raider access")).toBeInTheDocument();
      } finally {
        page.unmount();
        container.remove();
      }
    },
  );

  it("no view the player opens before start-up has read the viewer and the folder claims either", async () => {
    storeFlags([STORAGE_KEYS.firstRunComplete, STORAGE_KEYS.tourComplete]);
    const unanswered = () => new Promise(() => {});
    installBridge({ ...frameAnswers({ retailPath: "" }), auth_viewer: unanswered, resolve_wow_path: unanswered });
    const container = document.body.appendChild(document.createElement("div"));
    const page = createRoot(container);
    flushSync(() => page.render(<App />));
    try {
      for (const { id } of NAV_ITEMS) {
        flushSync(() => container.querySelector<HTMLElement>(`[data-tour="nav-${id}"]`)!.click());
        await waitFor(() => expect(container.querySelector(".qmw-view")).toHaveAttribute("data-view", id));
        expect({ view: id, page: container.innerHTML }).not.toEqual({
          view: id,
          page: expect.stringMatching(UNTRUE_BEFORE_START_UP),
        });
      }
    } finally {
      page.unmount();
      container.remove();
    }
  });

  it("leaves the overlay window and a window too narrow for the sidebar to the app", () => {
    storeFlags([STORAGE_KEYS.firstRunComplete]);
    expect(prerenderedViewFor("", 940)).toBe("returning");
    expect(prerenderedViewFor("?overlay=averzian-board", 940)).toBeNull();
    expect(prerenderedViewFor("", 700)).toBeNull();
  });
});
