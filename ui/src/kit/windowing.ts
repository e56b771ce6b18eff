// Where the rows of a long list lie and which of them to draw: those in or near the view, and the
// few that must stay (the first and the last, so Tab and Shift+Tab enter the list at its ends, and
// the one holding focus). What is not drawn is one spacer per run of rows, as tall as they are.

// A row drawn, or the space of the rows between two drawn ones.
export type WindowSlot = { kind: "row"; index: number } | { kind: "space"; key: string; height: number };

// The top of every row and, last, the end of the list: each row as tall as measured or else the
// estimate, a gap after each but the last.
export function rowOffsets(
  keys: readonly string[],
  heights: ReadonlyMap<string, number>,
  estimate: number,
  gap: number,
): Float64Array {
  const offsets = new Float64Array(keys.length + 1);
  for (let index = 0; index < keys.length; index += 1)
    offsets[index + 1] = offsets[index]! + (heights.get(keys[index]!) ?? estimate) + gap;
  if (keys.length > 0) offsets[keys.length] = offsets[keys.length]! - gap;
  return offsets;
}

// The rows that reach into [top, bottom) (the list's own coordinates), as [start, end); none when the
// span lies beyond the list.
export function rowsWithin(offsets: Float64Array, top: number, bottom: number): { start: number; end: number } {
  const count = offsets.length - 1;
  // The first row whose end lies below `top`, then the first whose top lies at or past `bottom`.
  const firstAfter = (edge: number, of: (index: number) => number) => {
    let low = 0;
    let high = count;
    while (low < high) {
      const middle = (low + high) >> 1;
      if (of(middle) > edge) high = middle;
      else low = middle + 1;
    }
    return low;
  };
  const start = firstAfter(top, (index) => offsets[index + 1]!);
  const end = Math.max(
    start,
    firstAfter(bottom - 1e-6, (index) => offsets[index]!),
  );
  return { start, end };
}

// The slots to draw, in order: the rows of the range, the first and last row, the kept ones, and a
// spacer for each run between them.
export function windowSlots(
  offsets: Float64Array,
  range: { start: number; end: number },
  kept: readonly number[],
  gap: number,
): WindowSlot[] {
  const count = offsets.length - 1;
  if (count === 0) return [];
  const drawn = new Set<number>([0, count - 1]);
  for (let index = Math.max(0, range.start); index < Math.min(count, range.end); index += 1) drawn.add(index);
  for (const index of kept) if (index >= 0 && index < count) drawn.add(index);
  const slots: WindowSlot[] = [];
  let next = 0;
  for (const index of [...drawn].sort((a, b) => a - b)) {
    if (index > next)
      slots.push({ kind: "space", key: `space-${next}`, height: offsets[index]! - offsets[next]! - gap });
    slots.push({ kind: "row", index });
    next = index + 1;
  }
  return slots;
}
