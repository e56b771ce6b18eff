import { useCallback, useEffect, useRef, useState } from "react";
import { failureText } from "@/features/coach/failureText";
import type { CoachGuildReport, CoachReportFight } from "@/native/records";
import { ipcApi } from "@/native/ipcApi";

const REPORT_LIMIT = 12;

// The guild's recent reports, loaded once the panel is open, and each report's fights loaded on first expansion.
export function useGuildReports(guildSlug: string | null, open: boolean) {
  const [reports, setReports] = useState<CoachGuildReport[]>([]);
  const [loading, setLoading] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [expanded, setExpanded] = useState<string | null>(null);
  const [fights, setFights] = useState<Record<string, CoachReportFight[]>>({});
  const [fightsLoading, setFightsLoading] = useState<ReadonlySet<string>>(new Set());
  const [fightErrors, setFightErrors] = useState<Record<string, string>>({});
  const loadCounter = useRef(0);
  const autoLoadedFor = useRef<string | null>(null);
  const fightsInFlight = useRef(new Set<string>());
  const guildRef = useRef(guildSlug);

  const [shownGuild, setShownGuild] = useState(guildSlug);
  if (shownGuild !== guildSlug) {
    setShownGuild(guildSlug);
    setReports([]);
    setLoading(false);
    setError(null);
    setExpanded(null);
    setFights({});
    setFightErrors({});
  }
  useEffect(() => {
    guildRef.current = guildSlug;
    loadCounter.current += 1;
    autoLoadedFor.current = null;
  }, [guildSlug]);

  const load = useCallback(async (slug: string) => {
    const id = ++loadCounter.current;
    const current = () => loadCounter.current === id && guildRef.current === slug;
    setLoading(true);
    setError(null);
    try {
      const page = await ipcApi.coachListGuildReports(slug, REPORT_LIMIT);
      if (current()) setReports(page?.reports ?? []);
    } catch (failure) {
      if (current()) setError(failureText(failure));
    } finally {
      if (current()) setLoading(false);
    }
  }, []);

  useEffect(() => {
    if (!open || !guildSlug || autoLoadedFor.current === guildSlug) return;
    autoLoadedFor.current = guildSlug;
    void load(guildSlug);
  }, [open, guildSlug, load]);

  const refresh = useCallback(() => {
    if (guildSlug) void load(guildSlug);
  }, [guildSlug, load]);

  const toggleReport = useCallback(
    async (code: string) => {
      setExpanded((shown) => (shown === code ? null : code));
      if (fights[code] !== undefined || fightsInFlight.current.has(code)) return;
      fightsInFlight.current.add(code);
      setFightsLoading((codes) => new Set(codes).add(code));
      setFightErrors(({ [code]: _, ...others }) => others);
      try {
        const page = await ipcApi.coachListReportFights(code);
        setFights((known) => ({ ...known, [code]: page?.fights ?? [] }));
      } catch (failure) {
        setFightErrors((errors) => ({ ...errors, [code]: failureText(failure) }));
      } finally {
        fightsInFlight.current.delete(code);
        setFightsLoading((codes) => {
          const next = new Set(codes);
          next.delete(code);
          return next;
        });
      }
    },
    [fights],
  );

  return { reports, loading, error, expanded, fights, fightsLoading, fightErrors, refresh, toggleReport };
}
