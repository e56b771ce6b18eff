import { rowOffsets, rowsWithin, windowSlots, type WindowSlot } from "@/kit/windowing";

const keysOf = (count: number) => Array.from({ length: count }, (_, index) => `row-${index}`);
const drawnRows = (slots: WindowSlot[]) => slots.flatMap((slot) => (slot.kind === "row" ? [slot.index] : []));

describe("a windowed list's layout", () => {
  it("lays rows out at their measured height or the estimate, with the gap between them only", () => {
    const heights = new Map([
      ["row-1", 100],
      ["row-3", 10],
    ]);
    expect([...rowOffsets(keysOf(4), heights, 50, 8)]).toEqual([0, 58, 166, 224, 234]);
    expect([...rowOffsets([], heights, 50, 8)]).toEqual([0]);
  });

  // Rows of 50 px, no gap: the 10 rows lie at 0, 50, ... 450 and end at 500.
  it.each([
    ["the top of the list", 0, 120, { start: 0, end: 3 }],
    ["a span inside one row", 60, 70, { start: 1, end: 2 }],
    ["a span ending on a row's top", 100, 200, { start: 2, end: 4 }],
    ["a span from above the list", -300, 40, { start: 0, end: 1 }],
    ["a span past the end", 480, 900, { start: 9, end: 10 }],
    ["a span wholly above the list", -300, -100, { start: 0, end: 0 }],
    ["a span wholly below the list", 600, 900, { start: 10, end: 10 }],
  ])("finds the rows that reach into %s", (_, top, bottom, expected) => {
    expect(rowsWithin(rowOffsets(keysOf(10), new Map(), 50, 0), top, bottom)).toEqual(expected);
  });

  it("draws the range, the first and last rows and the kept one, with spacers as tall as the rows they stand for", () => {
    const gap = 8;
    const heights = new Map(keysOf(1000).map((key, index) => [key, 40 + (index % 7) * 5]));
    const offsets = rowOffsets(keysOf(1000), heights, 0, gap);
    const range = rowsWithin(offsets, 12_000, 12_600);
    const slots = windowSlots(offsets, range, [700], gap);

    const rows = drawnRows(slots);
    expect(rows).toEqual([0, ...Array.from({ length: range.end - range.start }, (_, i) => range.start + i), 700, 999]);
    expect(range.end - range.start).toBeLessThan(20);
    // Laid out as the browser would (each slot then a gap), the drawn rows sit where the whole list has them.
    let top = 0;
    for (const slot of slots) {
      if (slot.kind === "row") expect(top).toBeCloseTo(offsets[slot.index]!, 6);
      top += (slot.kind === "row" ? heights.get(`row-${slot.index}`)! : slot.height) + gap;
    }
    expect(top - gap).toBeCloseTo(offsets[1000]!, 6);
  });

  it.each([
    ["no rows", 0, { start: 0, end: 0 }, [], []],
    ["one row", 1, { start: 0, end: 1 }, [], [0]],
    ["a kept row outside the list", 3, { start: 1, end: 2 }, [7, -1], [0, 1, 2]],
    ["a range beyond the list", 5, { start: 3, end: 40 }, [], [0, 3, 4]],
  ])("copes with %s", (_, count, range, kept, expected) => {
    const offsets = rowOffsets(keysOf(count), new Map(), 30, 0);
    expect(drawnRows(windowSlots(offsets, range, kept, 0))).toEqual(expected);
  });
});
