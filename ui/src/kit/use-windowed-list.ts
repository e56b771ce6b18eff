import { startTransition, useCallback, useEffect, useLayoutEffect, useMemo, useState, type FocusEvent } from "react";
import { rowOffsets, rowsWithin, windowSlots, type WindowSlot } from "@/kit/windowing";

// The attribute that names the row an element belongs to; a row may be more than one element (a
// table row and its detail row), each a child of the list element.
export const WINDOW_ROW_KEY = "data-window-row";

// A list this short is drawn whole. A longer one draws a few rows at first, and a few more each
// frame until the rows near the view are all drawn: however costly a row, a frame draws a few.
const SHORT_LIST = 8;
const FIRST_ROWS = 4;
const ROWS_PER_FRAME = 4;

// Draws only the rows of a long list that lie in or near the view (a view's height above and below),
// measuring each as it is drawn: a list of thousands draws as fast as a list of tens, a few rows a
// frame at first, and scrolling draws the rows it brings in. The row holding focus stays drawn with
// its neighbours, and focus moving on scrolls the next row in, so Tab still reaches every row. `listRef` goes on the element whose children are the
// rows; each row's elements carry `rowProps(key)`.
export function useWindowedList(keys: readonly string[], estimate: number) {
  const [list, setList] = useState<HTMLElement | null>(null);
  const [heights, setHeights] = useState<ReadonlyMap<string, number>>(() => new Map());
  const [gap, setGap] = useState(0);
  const [range, setRange] = useState({ start: 0, end: FIRST_ROWS, shownStart: 0 });
  const [budget, setBudget] = useState(FIRST_ROWS);
  const [focused, setFocused] = useState<string | null>(null);

  const offsets = useMemo(() => rowOffsets(keys, heights, estimate, gap), [keys, heights, estimate, gap]);
  // A short list is neither measured nor followed.
  const windowed = keys.length > SHORT_LIST;

  // The rows near the view, again whenever the view scrolls or changes size or the rows move.
  useEffect(() => {
    if (!list || !windowed) return;
    const scroller = scrollerOf(list);
    const update = () => {
      const listTop = list.getBoundingClientRect().top;
      const view = scroller ? scroller.getBoundingClientRect() : { top: 0, bottom: window.innerHeight };
      const margin = Math.max(view.bottom - view.top, 400);
      const near = rowsWithin(offsets, view.top - listTop - margin, view.bottom - listTop + margin);
      const next = { ...near, shownStart: rowsWithin(offsets, view.top - listTop, view.bottom - listTop).start };
      setRange((last) =>
        last.start === next.start && last.end === next.end && last.shownStart === next.shownStart ? last : next,
      );
    };
    update();
    const target: HTMLElement | Window = scroller ?? window;
    target.addEventListener("scroll", update, { passive: true });
    const resized = new ResizeObserver(update);
    resized.observe(scroller ?? document.documentElement);
    return () => {
      target.removeEventListener("scroll", update);
      resized.disconnect();
    };
  }, [list, offsets, windowed]);

  // Each drawn row's height, once drawn and whenever it changes (a font arrives, a detail opens).
  useLayoutEffect(() => {
    if (!list || !windowed) return;
    const measure = () => {
      setGap(parseFloat(getComputedStyle(list).rowGap) || 0);
      const measured = drawnHeights(list);
      setHeights((known) => {
        let changed = false;
        for (const [key, height] of measured) changed ||= Math.abs((known.get(key) ?? -1) - height) > 0.5;
        return changed ? new Map([...known, ...measured]) : known;
      });
    };
    measure();
    const resized = new ResizeObserver(measure);
    for (const row of list.children) resized.observe(row);
    // Rows come and go as the view moves; a row gone is no longer watched, so none is kept alive.
    const changed = new MutationObserver((records) => {
      for (const record of records) {
        for (const row of record.removedNodes) if (row instanceof Element) resized.unobserve(row);
        for (const row of record.addedNodes) if (row instanceof Element) resized.observe(row);
      }
      measure();
    });
    changed.observe(list, { childList: true });
    return () => {
      resized.disconnect();
      changed.disconnect();
    };
  }, [list, windowed]);

  // The budget grows a frame at a time, in a transition, so drawing the rows yields to the frames.
  const wanted = range.end - range.start;
  useEffect(() => {
    if (budget >= wanted) return;
    const frame = requestAnimationFrame(() => startTransition(() => setBudget((rows) => rows + ROWS_PER_FRAME)));
    return () => cancelAnimationFrame(frame);
  }, [budget, wanted]);

  // The focused row and its two neighbours stay drawn, so Tab and Shift+Tab find the next row even
  // when they come faster than the view's scrolling draws it.
  const keptIndex = focused === null ? -1 : keys.indexOf(focused);
  const slots: WindowSlot[] = useMemo(
    () =>
      windowed
        ? windowSlots(
            offsets,
            withinBudget(range, budget),
            keptIndex >= 0 ? [keptIndex - 1, keptIndex, keptIndex + 1] : [],
            gap,
          )
        : windowSlots(offsets, { start: 0, end: keys.length }, [], gap),
    [offsets, range, budget, keptIndex, gap, windowed, keys.length],
  );

  // Focus inside a row keeps it and its neighbours drawn until focus leaves the list.
  const onFocus = useCallback((event: FocusEvent<HTMLElement>) => {
    const row = (event.target as Element).closest(`[${WINDOW_ROW_KEY}]`);
    setFocused(row?.getAttribute(WINDOW_ROW_KEY) ?? null);
  }, []);
  const onBlur = useCallback((event: FocusEvent<HTMLElement>) => {
    if (!event.currentTarget.contains(event.relatedTarget as Node | null)) setFocused(null);
  }, []);

  // The list itself takes focus when a row that held it leaves and no row is left to take it.
  return { listRef: setList, listProps: { onFocus, onBlur, tabIndex: -1 }, slots, rowProps };
}

const rowProps = (key: string) => ({ [WINDOW_ROW_KEY]: key });

// The rows near the view that the budget allows, those in the view first.
function withinBudget(range: { start: number; end: number; shownStart: number }, budget: number) {
  if (range.end - range.start <= budget) return range;
  const start = Math.max(range.start, Math.min(range.shownStart, range.end - budget));
  return { start, end: start + budget };
}

// The nearest ancestor that scrolls up and down; none when the page itself does. One that scrolls
// only sideways (its overflow-y then reads "auto" too) holds all its height, so it never overflows.
function scrollerOf(element: HTMLElement): HTMLElement | null {
  for (let parent = element.parentElement; parent; parent = parent.parentElement) {
    const { overflowY } = getComputedStyle(parent);
    if (overflowY === "scroll" || (overflowY === "auto" && parent.scrollHeight > parent.clientHeight + 1))
      return parent;
  }
  return null;
}

// From the first element of a drawn row to the end of its last; rows not laid out (a hidden view)
// are left as they were.
function drawnHeights(list: HTMLElement): Map<string, number> {
  const spans = new Map<string, { top: number; bottom: number }>();
  for (const element of list.children) {
    const key = element.getAttribute(WINDOW_ROW_KEY);
    if (key === null) continue;
    const box = element.getBoundingClientRect();
    if (box.height === 0) continue;
    const span = spans.get(key);
    spans.set(key, span ? { top: Math.min(span.top, box.top), bottom: Math.max(span.bottom, box.bottom) } : box);
  }
  return new Map([...spans].map(([key, span]) => [key, span.bottom - span.top]));
}
