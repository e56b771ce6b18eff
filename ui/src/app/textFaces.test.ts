import { loadTextFaces, rangeCovers } from "@/app/textFaces";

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

  it("loads only the Latin faces that have not started loading, and survives a failed one", async () => {
    const loaded: string[] = [];
    const face = (family: string, unicodeRange: string, status: FontFaceLoadStatus = "unloaded") =>
      ({
        family,
        unicodeRange,
        status,
        load: () => {
          loaded.push(family);
          return family === "Broken" ? Promise.reject(new Error("no file")) : Promise.resolve();
        },
      }) as unknown as FontFace;
    loadTextFaces([
      face("Inter", "U+0-10FFFF"),
      face("Geist cyrillic", "U+0400-045F"),
      face("Geist latin", "U+0000-00FF, U+0131"),
      face("Mono", "U+0-10FFFF", "loaded"),
      face("Broken", "U+0-10FFFF"),
    ]);
    await Promise.resolve();
    expect(loaded).toEqual(["Inter", "Geist latin", "Broken"]);
  });
});
