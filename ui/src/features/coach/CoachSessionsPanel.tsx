import { ChevronDown, ChevronRight, Clock, RefreshCw, ScrollText } from "lucide-react";
import { useState } from "react";
import { readFlag, writeFlag } from "@/shared/storage";
import { reportAge } from "@/shared/relativeTime";
import { COACH_STORAGE } from "@/features/coach/pageStorage";
import { fightActionLabel, fightDetails, reportActionLabel, reportTitle } from "@/features/coach/reportFormat";
import type { CoachGuildReport } from "@/native/records";
import { useGuildReports } from "@/features/coach/useGuildReports";
import { wclFightLink, wclReportLink } from "@/features/coach/wclSite";
import { Button } from "@/kit/button";
import { Spinner } from "@/kit/spinner";

export type PickLink = (link: string, label: string) => void;

type SessionsPanelProps = { guildSlug: string | null; onPickReport: PickLink; onPickFight: PickLink };

function summaryText(
  guildSlug: string | null,
  loading: boolean,
  error: string | null,
  reports: CoachGuildReport[],
): string {
  if (!guildSlug) return "no guild";
  if (loading) return "loading";
  if (error !== null) return "load error";
  if (reports.length === 0) return "no reports yet";
  return reports.length === 1 ? "1 report" : `${reports.length} reports`;
}

// The guild's recent Warcraft Logs reports and their boss fights, to pin the next question to one log.
export function CoachSessionsPanel({ guildSlug, onPickReport, onPickFight }: SessionsPanelProps) {
  const [open, setOpen] = useState(() => readFlag(COACH_STORAGE.sessionsOpen));
  const { reports, loading, error, expanded, fights, fightsLoading, fightErrors, refresh, toggleReport } =
    useGuildReports(guildSlug, open);

  const toggle = () => {
    writeFlag(COACH_STORAGE.sessionsOpen, !open);
    setOpen(!open);
  };

  const body = () => {
    if (!guildSlug) return <p className="coach-muted text-sm">Enter a guild slug above to browse recent reports.</p>;
    if (error !== null) return <p className="text-sm text-destructive">{error}</p>;
    if (reports.length === 0) {
      return (
        <p className="coach-muted text-sm">
          {loading ? "Loading recent reports…" : "No recent reports for this guild."}
        </p>
      );
    }
    return (
      <ol className="coach-stack">
        {reports.map((report, index) => {
          const isOpen = expanded === report.code;
          const reportFights = fights[report.code];
          return (
            <li key={`${report.code}:${index}`} className="coach-row flex-col items-stretch">
              <button
                type="button"
                className="flex items-start gap-2 text-left"
                aria-expanded={isOpen}
                onClick={() => void toggleReport(report.code)}
              >
                {isOpen ? (
                  <ChevronDown className="size-3 translate-y-1" />
                ) : (
                  <ChevronRight className="size-3 translate-y-1" />
                )}
                <span className="min-w-0 flex-1">
                  <span className="block truncate">{reportTitle(report)}</span>
                  <span className="coach-muted flex items-center gap-1 text-xs">
                    <Clock className="size-3" />
                    {reportAge(report.startTime)} · <span className="coach-mono">{report.code}</span>
                  </span>
                </span>
              </button>
              {isOpen && (
                <div className="coach-stack mt-2">
                  <Button
                    size="sm"
                    variant="outline"
                    onClick={() => onPickReport(wclReportLink(report.code), reportActionLabel(report))}
                  >
                    <ScrollText /> Analyze whole report
                  </Button>
                  {fightsLoading.has(report.code) ? (
                    <p className="coach-muted text-sm">Loading fights…</p>
                  ) : fightErrors[report.code] !== undefined ? (
                    <p className="text-sm text-destructive">{fightErrors[report.code]}</p>
                  ) : reportFights && reportFights.length === 0 ? (
                    <p className="coach-muted text-sm">No boss fights in this report.</p>
                  ) : (
                    <ol className="coach-stack">
                      {(reportFights ?? []).map((fight, fightIndex) => {
                        const label = fightActionLabel(fight);
                        return (
                          <li key={`${fight.id}:${fightIndex}`}>
                            <button
                              type="button"
                              className="coach-row w-full items-center text-left"
                              data-outcome={fight.kill ? "kill" : "wipe"}
                              title={label}
                              onClick={() => onPickFight(wclFightLink(report.code, fight.id), label)}
                            >
                              <span className="min-w-0 flex-1 truncate">{fight.name}</span>
                              <span className="coach-muted text-xs">{fightDetails(fight)}</span>
                            </button>
                          </li>
                        );
                      })}
                    </ol>
                  )}
                </div>
              )}
            </li>
          );
        })}
      </ol>
    );
  };

  return (
    <section className="coach-side-section" data-testid="coach-sessions">
      <button type="button" className="flex w-full items-center gap-2 text-left" aria-expanded={open} onClick={toggle}>
        {open ? <ChevronDown className="size-4" /> : <ChevronRight className="size-4" />}
        <span className="flex-1 font-medium">Sessions</span>
        <span className="coach-muted text-xs" data-testid="coach-sessions-summary">
          {summaryText(guildSlug, loading, error, reports)}
        </span>
      </button>
      {open && (
        <div className="coach-side-body coach-stack mt-2">
          <div className="flex items-center justify-between gap-2">
            <span className="coach-muted text-xs">Pick a recent log to scope a question.</span>
            <Button size="sm" variant="ghost" disabled={!guildSlug || loading} onClick={refresh}>
              {loading ? <Spinner /> : <RefreshCw />} Refresh
            </Button>
          </div>
          {body()}
        </div>
      )}
    </section>
  );
}
