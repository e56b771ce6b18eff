// @vitest-environment jsdom
import { loadTextFaces, rangeCovers, textFacesReady } from "@/app/textFaces";

type FakeFace = FontFace & { settle: () => void };

// A face whose load settles when the test says so, or fails at once when it is "Broken".
function face(family: string, unicodeRange = "U+0-10FFFF", status: FontFaceLoadStatus = "unloaded"): FakeFace {
  let settle = () => {};
  const fake = {
    family,
    unicodeRange,
    status,
    started: false,
    settle: () => settle(),
    load: () => {
      fake.started = true;
      if (family === "Broken") return Promise.reject(new Error("no file"));
      return new Promise<void>((resolve) => (settle = resolve));
    },
  };
  return fake as unknown as FakeFace;
}

const started = (faces: FakeFace[]) =>
  faces.filter((f) => (f as unknown as { started: boolean }).started).map((f) => f.family);

// A page with the given faces whose head links one stylesheet that is still loading.
function pageWithPendingStylesheet(faces: FakeFace[]): { page: Document; stylesheet: HTMLLinkElement } {
  const page = pageWithFaces(faces);
  const stylesheet = page.createElement("link");
  stylesheet.rel = "stylesheet";
  page.head.append(stylesheet);
  return { page, stylesheet };
}

function pageWithFaces(faces: FakeFace[]): Document {
  const page = document.implementation.createHTMLDocument("page");
  Object.defineProperty(page, "fonts", { value: faces });
  return page;
}

function settledFlag(promise: Promise<void>): { settled: boolean } {
  const flag = { settled: false };
  void promise.then(() => (flag.settled = true));
  return flag;
}

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

describe("text faces", () => {
  it.each([
    ["U+0-10FFFF", 0x41, true],
    ["U+0000-00FF, U+0131, U+0152-0153", 0x41, true],
    ["U+0000-00FF, U+0131, U+0152-0153", 0x131, true],
    ["U+0000-00FF, U+0131, U+0152-0153", 0x130, false],
    ["U+0301, U+0400-045F, U+0490-0491", 0x41, false],
    ["u+4??", 0x4ff, true],
    ["U+4??", 0x500, false],
  ] as const)("reads %s as covering %d: %s", (range, codePoint, covered) => {
    expect(rangeCovers(range, codePoint)).toBe(covered);
  });

  it("loads only the Latin faces that have not started, and settles once each has loaded or failed", async () => {
    const inter = face("Inter");
    const faces = [
      inter,
      face("Geist cyrillic", "U+0400-045F"),
      face("Geist latin", "U+0000-00FF, U+0131"),
      face("Mono", "U+0-10FFFF", "loaded"),
      face("Broken"),
    ];
    const done = settledFlag(loadTextFaces(faces));
    expect(started(faces)).toEqual(["Inter", "Geist latin", "Broken"]);
    inter.settle();
    await flush();
    expect(done.settled).toBe(false);
    faces[2].settle();
    await flush();
    expect(done.settled).toBe(true);
  });

  it.each(["load", "error"])("starts the faces only once a stylesheet still loading has fired %s", async (outcome) => {
    const inter = face("Inter");
    const { page, stylesheet } = pageWithPendingStylesheet([inter]);
    const ready = settledFlag(textFacesReady(page, 60_000));
    await flush();
    expect(started([inter])).toEqual([]);
    stylesheet.dispatchEvent(new Event(outcome));
    await flush();
    expect(started([inter])).toEqual(["Inter"]);
    expect(ready.settled).toBe(false);
    inter.settle();
    await flush();
    expect(ready.settled).toBe(true);
  });

  it("stops waiting for a face that does not arrive", async () => {
    const inter = face("Inter");
    const ready = settledFlag(textFacesReady(pageWithFaces([inter]), 20));
    await flush();
    expect(started([inter])).toEqual(["Inter"]);
    expect(ready.settled).toBe(false);
    await new Promise((resolve) => setTimeout(resolve, 40));
    expect(ready.settled).toBe(true);
  });
});
