// Keeps a keyboard player's place when the control that had focus goes away: a sign-in whose banner
// closes, a button that is disabled while it works. Focus then goes to the page's main region, from
// where Tab goes on, instead of falling back to the page's body. A dialog (the tour too) gives focus
// back to what opened it as it closes, so a control of its own that goes with it is left to it.
import { useEffect } from "react";

export function useFocusKeeper() {
  useEffect(() => {
    let held: Element | null = null;
    const onFocusIn = (event: FocusEvent) => {
      const target = event.target instanceof Element ? event.target : null;
      held = target?.closest("[role=dialog], [role=alertdialog]") ? null : target;
    };
    const keep = () => {
      if (document.activeElement !== document.body || held === null) return;
      if (held.isConnected && !held.matches(":disabled")) return;
      held = null;
      document.querySelector<HTMLElement>("main")?.focus({ preventScroll: true });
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
