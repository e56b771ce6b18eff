// In Node, as the build renders the first view: no window, no document.
import { createElement, Suspense, useEffect, useState } from "react";
import { checkFirstView } from "@/app/firstViewCheck";

function ReadsTheTitle() {
  return createElement("h1", null, document.title);
}

function ReadsTheWidth() {
  return createElement("p", null, String(window.innerWidth));
}

// Reads the window once it is on screen, which the rule allows.
function ReadsTheWidthOnScreen() {
  const [width, setWidth] = useState(0);
  useEffect(() => {
    const update = () => setWidth(window.innerWidth);
    window.addEventListener("resize", update);
    return () => window.removeEventListener("resize", update);
  }, []);
  return createElement("p", null, String(width));
}

const frame = (...children: ReturnType<typeof createElement>[]) => createElement("main", null, ...children);

describe("the first view's check", () => {
  it.each([
    ["outside any Suspense boundary", frame(createElement(ReadsTheWidthOnScreen), createElement(ReadsTheTitle))],
    [
      "inside a Suspense boundary, whose fallback the markup would quietly keep",
      frame(createElement(Suspense, { fallback: null }, createElement("div", null, createElement(ReadsTheTitle)))),
    ],
  ])("names the component that reads the document while it renders, %s", async (_, view) => {
    await expect(checkFirstView("returning", view)).rejects.toThrow(
      'The first view "returning" renders without a window, but these components fail to: ReadsTheTitle (document is not defined).',
    );
  });

  it("names every component that breaks the rule", async () => {
    const view = frame(
      createElement(Suspense, { fallback: null }, createElement(ReadsTheTitle)),
      createElement(Suspense, { fallback: null }, createElement(ReadsTheWidth)),
    );
    await expect(checkFirstView("returning", view)).rejects.toThrow(
      "these components fail to: ReadsTheTitle (document is not defined), ReadsTheWidth (window is not defined).",
    );
  });

  it("passes a view that reads the window only once it is on screen", async () => {
    await expect(checkFirstView("returning", frame(createElement(ReadsTheWidthOnScreen)))).resolves.toBeUndefined();
  });
});
