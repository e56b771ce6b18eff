import { useCallback, useEffect, useState } from "react";
import {
  ACTIVITY_POLL_MS,
  ACTIVITY_WINDOW_MS,
  mergeStreamedEntry,
  streamedEntryFor,
} from "@/features/coach/activityLog";
import { failureText } from "@/features/coach/failureText";
import type { CoachActivityEntry, EventPayloads } from "@/native/records";
import { useCoachChannel } from "@/features/coach/useCoachChannel";
import { COACH_ACTIVITY_CHANNEL } from "@/native/eventChannels";
import { ipcApi } from "@/native/ipcApi";

// The guild's model activity: polled every 1.5 s while watched (once when paused), with streamed entries merged in.
export function useActivityFeed(guildSlug: string | null, watching: boolean) {
  const [entries, setEntries] = useState<CoachActivityEntry[]>([]);
  const [pollError, setPollError] = useState<string | null>(null);
  const [lastGuild, setLastGuild] = useState(guildSlug);
  if (lastGuild !== guildSlug) {
    setLastGuild(guildSlug);
    setEntries([]);
    setPollError(null);
  }

  useEffect(() => {
    if (!guildSlug) return;
    let current = true;
    const poll = async () => {
      try {
        const page = await ipcApi.coachListActivity(guildSlug, Date.now() - ACTIVITY_WINDOW_MS);
        if (!current) return;
        setEntries(page?.activity ?? []);
        setPollError(null);
      } catch (error) {
        if (current) setPollError(failureText(error));
      }
    };
    void poll();
    const timer = watching ? window.setInterval(() => void poll(), ACTIVITY_POLL_MS) : undefined;
    return () => {
      current = false;
      window.clearInterval(timer);
    };
  }, [guildSlug, watching]);

  const onStreamed = useCallback(
    (payload: EventPayloads[typeof COACH_ACTIVITY_CHANNEL]) => {
      const entry = guildSlug ? streamedEntryFor(payload, guildSlug) : null;
      if (!entry) return;
      setEntries((shown) => mergeStreamedEntry(shown, entry));
      setPollError(null);
    },
    [guildSlug],
  );
  useCoachChannel(COACH_ACTIVITY_CHANNEL, watching && !!guildSlug, onStreamed);

  return { entries, pollError };
}
