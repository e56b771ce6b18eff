import { useCallback, useRef, useState } from "react";
import { STORAGE_KEYS, writeFlag } from "@/shared/storage";
import type { ViewId } from "@/shared/viewId";
import { TOUR_STEPS } from "@/app/tour/steps";
import { useLatest } from "@/kit/use-latest";
import { focusBack, focusedOpener } from "@/kit/use-return-focus";

export interface TourState {
  tourOpen: boolean;
  stepIndex: number;
  completeOpen: boolean;
}

export const CLOSED_TOUR: TourState = { tourOpen: false, stepIndex: 0, completeOpen: false };

export function startedTour(): TourState {
  return { tourOpen: true, stepIndex: 0, completeOpen: false };
}

// Moving past the last step ends the tour and opens the closing dialog.
export function advancedTour(state: TourState, delta: number): TourState {
  const next = state.stepIndex + delta;
  if (next < 0) return { ...state, stepIndex: 0 };
  if (next >= TOUR_STEPS.length) return { ...state, tourOpen: false, completeOpen: true };
  return { ...state, stepIndex: next };
}

// The tour moves between views, so what opened it is gone by the time it closes: it remembers the view
// and the control it was opened from, and closing it (skipped, or its closing dialog dismissed) takes
// the player back to that view with focus on that control.
export function useTour(view: ViewId, setView: (view: ViewId) => void) {
  const [state, setState] = useState<TourState>(CLOSED_TOUR);
  const origin = useRef<{ view: ViewId; opener: HTMLElement | null }>({ view: "check", opener: null });
  const viewNow = useLatest(view);
  const stateNow = useLatest(state);

  const startTour = useCallback(() => {
    origin.current = { view: viewNow.current, opener: focusedOpener() };
    setState(startedTour());
  }, [viewNow]);
  const advance = useCallback((delta: number) => {
    setState((current) => {
      const next = advancedTour(current, delta);
      if (next.completeOpen && !current.completeOpen) writeFlag(STORAGE_KEYS.tourComplete, true);
      return next;
    });
  }, []);
  const skip = useCallback(() => {
    writeFlag(STORAGE_KEYS.tourComplete, true);
    setState((current) => ({ ...current, tourOpen: false, completeOpen: false }));
    setView(origin.current.view);
  }, [setView]);
  // The closing dialog goes to `to`, or back where the tour was opened.
  const dismissComplete = useCallback(
    (to?: ViewId) => {
      setState((current) => ({ ...current, completeOpen: false }));
      setView(to ?? origin.current.view);
    },
    [setView],
  );
  // For the tour's layer and its closing dialog as they close: the tour hands over to its closing
  // dialog without a word, and focus goes back once neither is open.
  const returnFocus = useCallback(
    (event: Event) => {
      event.preventDefault();
      if (!stateNow.current.tourOpen && !stateNow.current.completeOpen) focusBack(origin.current.opener);
    },
    [stateNow],
  );

  return { ...state, startTour, advance, skip, dismissComplete, returnFocus };
}
