// Keeps a keyboard player's place when the control that had focus goes away: a sign-in whose banner
// closes, a button that is disabled while it works. Focus then goes to the page's main region, from
// where Tab goes on, instead of falling back to the page's body. A dialog (the tour too) gives focus
// back to what opened it as it closes, so a control of its own that goes with it is left to it. A
// control in a list's row whose row then leaves the list (its action done) hands focus on to the row
// after it, or the one before when it was the last, or to the list when none is left.
import { useEffect } from "react";
import { WINDOW_ROW_KEY } from "@/kit/use-windowed-list";

const FOCUSABLE = 'button, [href], input, select, textarea, [tabindex]:not([tabindex="-1"])';

// Where a control stands in its list: the list, its row's key and the keys of the rows around it.
type RowPlace = { list: Element; key: string; next: string | null; previous: string | null };

function rowPlaceOf(element: Element): RowPlace | null {
  const row = element.closest(`[${WINDOW_ROW_KEY}]`);
  const list = row?.parentElement;
  const key = row?.getAttribute(WINDOW_ROW_KEY);
  if (!list || key == null) return null;
  const keys = [...new Set(rowKeysOf(list))];
  const at = keys.indexOf(key);
  return { list, key, next: keys[at + 1] ?? null, previous: keys[at - 1] ?? null };
}

const rowKeysOf = (list: Element) =>
  [...list.children].map((child) => child.getAttribute(WINDOW_ROW_KEY)).filter((key) => key !== null);

// The row's first control that takes focus: "ready" when it can now, "waiting" while it is disabled
// (its list is still busy), "none" when the row has none.
function rowControl(
  list: Element,
  key: string,
): { state: "ready"; control: HTMLElement } | { state: "waiting" | "none" } {
  const parts = [...list.children].filter((child) => child.getAttribute(WINDOW_ROW_KEY) === key);
  const controls = parts.flatMap((part) => [
    ...(part.matches(FOCUSABLE) ? [part] : []),
    ...part.querySelectorAll(FOCUSABLE),
  ]) as HTMLElement[];
  const control = controls.find((candidate) => !candidate.matches(":disabled"));
  if (control) return { state: "ready", control };
  return { state: controls.length > 0 ? "waiting" : "none" };
}

export function useFocusKeeper() {
  useEffect(() => {
    const main = () => document.querySelector<HTMLElement>("main");
    let held: Element | null = null;
    // Where the control with focus stands, read while it is in its list.
    let heldPlace: RowPlace | null = null;
    // The row the control that went away stood in, until focus is handed on from it.
    let leftRow: RowPlace | null = null;
    const onFocusIn = (event: FocusEvent) => {
      // The main region only holds focus for the row being waited on.
      if (event.target === main()) return;
      const target = event.target instanceof Element ? event.target : null;
      held = target?.closest("[role=dialog], [role=alertdialog]") ? null : target;
      heldPlace = held && rowPlaceOf(held);
      leftRow = null;
    };
    const handOnFromRow = (place: RowPlace) => {
      if (place.list.isConnected && rowKeysOf(place.list).includes(place.key)) return "stay";
      for (const key of [place.next, place.previous]) {
        if (key === null || !place.list.isConnected) continue;
        const found = rowControl(place.list, key);
        if (found.state === "waiting") return "stay";
        if (found.state === "ready") {
          found.control.focus();
          return "done";
        }
      }
      if (place.list.isConnected && place.list instanceof HTMLElement) place.list.focus();
      return "done";
    };
    const keep = () => {
      const active = document.activeElement;
      if (leftRow && (active === document.body || active === main())) {
        if (handOnFromRow(leftRow) === "done") leftRow = null;
        return;
      }
      if (active !== document.body || held === null) return;
      if (held.isConnected && !held.matches(":disabled")) return;
      leftRow = heldPlace;
      held = null;
      main()?.focus({ preventScroll: true });
      if (leftRow && handOnFromRow(leftRow) === "done") leftRow = null;
    };
    const observer = new MutationObserver(keep);
    observer.observe(document.body, {
      childList: true,
      subtree: true,
      attributes: true,
      attributeFilter: ["disabled"],
    });
    document.addEventListener("focusin", onFocusIn);
    return () => {
      observer.disconnect();
      document.removeEventListener("focusin", onFocusIn);
    };
  }, []);
}
