import { useEffect } from "react";
import { useCoachChannel } from "@/features/coach/useCoachChannel";
import { COACH_FINDING_CHANNEL } from "@/native/eventChannels";
import { ipcApi } from "@/native/ipcApi";
import type { EventPayloads } from "@/native/records";

// While a guild is watched: its live findings are heard and the native streams run; leaving stops them.
export function useLiveStreams(
  guildSlug: string | null,
  watching: boolean,
  onFinding: (payload: EventPayloads[typeof COACH_FINDING_CHANNEL], guildSlug: string) => void,
) {
  const active = watching && !!guildSlug;
  useCoachChannel(COACH_FINDING_CHANNEL, active, (payload) => {
    if (guildSlug) onFinding(payload, guildSlug);
  });
  useEffect(() => {
    if (!watching || !guildSlug) return;
    ipcApi.coachStartEventStreams(guildSlug).catch(() => {});
    return () => {
      ipcApi.coachStopEventStreams().catch(() => {});
    };
  }, [guildSlug, watching]);
}
