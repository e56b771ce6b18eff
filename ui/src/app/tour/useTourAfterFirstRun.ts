// The tour starts once the first-run setup is done, unless it was finished before; settings can replay it.
import { useCallback, useEffect } from "react";
import { readFlag, STORAGE_KEYS, writeFlag } from "@/shared/storage";
import type { useTour } from "@/app/tour/useTour";

export function useTourAfterFirstRun(tour: ReturnType<typeof useTour>, firstRunComplete: boolean) {
  const { tourOpen, completeOpen, startTour } = tour;
  useEffect(() => {
    if (firstRunComplete && !tourOpen && !completeOpen && !readFlag(STORAGE_KEYS.tourComplete)) startTour();
  }, [firstRunComplete, tourOpen, completeOpen, startTour]);

  const replayTour = useCallback(() => {
    writeFlag(STORAGE_KEYS.tourComplete, false);
    startTour();
  }, [startTour]);

  return replayTour;
}
