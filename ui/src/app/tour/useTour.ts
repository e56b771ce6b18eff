import { useCallback, useState } from "react";
import { STORAGE_KEYS, writeFlag } from "@/shared/storage";
import { TOUR_STEPS } from "@/app/tour/steps";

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

export function useTour() {
  const [state, setState] = useState<TourState>(CLOSED_TOUR);

  const startTour = useCallback(() => setState(startedTour()), []);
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
  }, []);
  const dismissComplete = useCallback(() => setState((current) => ({ ...current, completeOpen: false })), []);

  return { ...state, startTour, advance, skip, dismissComplete };
}
