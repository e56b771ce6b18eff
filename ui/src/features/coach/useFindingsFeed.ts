import { useCallback, useEffect, useRef, useState } from "react";
import { applyCanvasOps, canvasFromFindings, EMPTY_CANVAS, type CanvasState } from "@/features/coach/canvas";
import { failureText } from "@/features/coach/failureText";
import {
  FINDINGS_POLL_MS,
  FINDINGS_WINDOW_MS,
  liveFindingOf,
  mergeLiveFindings,
  sortByCreatedAt,
} from "@/features/coach/findings";
import { isCoachCanvas } from "@/features/coach/frameFormats";
import type { CoachFinding, Relayed } from "@/native/records";
import { useLatest } from "@/kit/use-latest";
import { ipcApi } from "@/native/ipcApi";

// The findings of the watched guild and the canvas they build: a 5-second poll replaces the list, live ones merge in,
// all that came in one task at once (the shell delivers them in batches), so a flood is merged and drawn once a batch.
export function useFindingsFeed(showError: (text: string) => void) {
  const [findings, setFindings] = useState<CoachFinding[]>([]);
  const [canvas, setCanvas] = useState<CanvasState>(EMPTY_CANVAS);
  const [polling, setPolling] = useState(false);
  const timer = useRef<number | undefined>(undefined);
  const errorRef = useLatest(showError);

  const load = useCallback(
    async (guildSlug: string) => {
      try {
        const page = await ipcApi.coachListFindings(guildSlug, Date.now() - FINDINGS_WINDOW_MS);
        const sorted = sortByCreatedAt(page?.findings ?? []);
        setFindings(sorted);
        setCanvas(canvasFromFindings(sorted));
      } catch (error) {
        errorRef.current(failureText(error));
      }
    },
    [errorRef],
  );

  const stopPoll = useCallback(() => {
    window.clearInterval(timer.current);
    timer.current = undefined;
    setPolling(false);
  }, []);

  const startPoll = useCallback(
    (guildSlug: string) => {
      window.clearInterval(timer.current);
      setPolling(true);
      void load(guildSlug);
      timer.current = window.setInterval(() => void load(guildSlug), FINDINGS_POLL_MS);
    },
    [load],
  );

  useEffect(() => () => window.clearInterval(timer.current), []);

  const arriving = useRef<CoachFinding[]>([]);
  const mergeArrived = useCallback(() => {
    const live = arriving.current;
    arriving.current = [];
    setFindings((shown) => mergeLiveFindings(shown, live));
    if (!live.some((finding) => isCoachCanvas(finding.canvas))) return;
    setCanvas((state) =>
      live.reduce(
        (next, finding) =>
          isCoachCanvas(finding.canvas) ? applyCanvasOps(next, finding.canvas, finding.createdAt ?? Date.now()) : next,
        state,
      ),
    );
  }, []);

  const mergeLive = useCallback(
    (payload: Relayed<CoachFinding>, guildSlug: string) => {
      const finding = liveFindingOf(payload, guildSlug);
      if (!finding) return;
      arriving.current.push(finding);
      if (arriving.current.length === 1) queueMicrotask(mergeArrived);
    },
    [mergeArrived],
  );

  const reset = useCallback(() => {
    setFindings([]);
    setCanvas(EMPTY_CANVAS);
  }, []);

  return { findings, canvas, polling, load, startPoll, stopPoll, mergeLive, reset };
}
