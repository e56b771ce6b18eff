import { useCallback, useEffect, useLayoutEffect, useMemo, useState, type FocusEvent } from "react";
import { rowOffsets, rowsWithin, windowSlots, type WindowSlot } from "@/kit/windowing";

// The attribute that names the row an element belongs to; a row may be more than one element (a
// table row and its detail row), each a child of the list element.
export const WINDOW_ROW_KEY = "data-window-row";

// Rows drawn before the list has been measured against its view.
const FIRST_ROWS = 30;

// Draws only the rows of a long list that lie in or near the view (a view's height above and below),
// measuring each as it is drawn: a list of thousands draws as fast as a list of tens, and scrolling
// draws the rows it brings in. The row holding focus stays drawn, and focus moving on scrolls the
// next row in, so Tab still reaches every row. `listRef` goes on the element whose children are the
// rows; each row's elements carry `rowProps(key)`.
export function useWindowedList(keys: readonly string[], estimate: number) {
  const [list, setList] = useState<HTMLElement | null>(null);
  const [heights, setHeights] = useState<ReadonlyMap<string, number>>(() => new Map());
  const [gap, setGap] = useState(0);
  const [range, setRange] = useState({ start: 0, end: FIRST_ROWS });
  const [focused, setFocused] = useState<string | null>(null);

  const offsets = useMemo(() => rowOffsets(keys, heights, estimate, gap), [keys, heights, estimate, gap]);

  // The rows near the view, again whenever the view scrolls or changes size or the rows move.
  useEffect(() => {
    if (!list) return;
    const scroller = scrollerOf(list);
    const update = () => {
      const listTop = list.getBoundingClientRect().top;
      const view = scroller ? scroller.getBoundingClientRect() : { top: 0, bottom: window.innerHeight };
      const margin = Math.max(view.bottom - view.top, 400);
      const next = rowsWithin(offsets, view.top - listTop - margin, view.bottom - listTop + margin);
      setRange((shown) => (shown.start === next.start && shown.end === next.end ? shown : next));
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
  }, [list, offsets]);

  // Each drawn row's height, once drawn and whenever it changes (a font arrives, a detail opens).
  useLayoutEffect(() => {
    if (!list) return;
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
    const added = new MutationObserver(() => {
      for (const row of list.children) resized.observe(row);
      measure();
    });
    added.observe(list, { childList: true });
    return () => {
      resized.disconnect();
      added.disconnect();
    };
  }, [list]);

  const keptIndex = focused === null ? -1 : keys.indexOf(focused);
  const slots: WindowSlot[] = useMemo(
    () => windowSlots(offsets, range, keptIndex >= 0 ? [keptIndex] : [], gap),
    [offsets, range, keptIndex, gap],
  );

  // Focus inside a row keeps it drawn until focus leaves the list.
  const onFocus = useCallback((event: FocusEvent<HTMLElement>) => {
    const row = (event.target as Element).closest(`[${WINDOW_ROW_KEY}]`);
    setFocused(row?.getAttribute(WINDOW_ROW_KEY) ?? null);
  }, []);
  const onBlur = useCallback((event: FocusEvent<HTMLElement>) => {
    if (!event.currentTarget.contains(event.relatedTarget as Node | null)) setFocused(null);
  }, []);

  return { listRef: setList, listProps: { onFocus, onBlur }, slots, rowProps };
}

const rowProps = (key: string) => ({ [WINDOW_ROW_KEY]: key });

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
