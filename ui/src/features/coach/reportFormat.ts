import type { CoachGuildReport, CoachReportFight } from "@/native/records";
import { isolate } from "@/kit/isolate";

// How the sessions panel writes reports and fights.
export function formatBossPercentage(value: number | null | undefined): string {
  return typeof value === "number" && Number.isFinite(value) ? value.toFixed(1) : "?";
}

export function formatFightDuration(durationMs: number | null | undefined): string {
  if (typeof durationMs !== "number" || !Number.isFinite(durationMs) || durationMs <= 0) return "0:00";
  const seconds = Math.round(durationMs / 1000);
  return `${Math.floor(seconds / 60)}:${String(seconds % 60).padStart(2, "0")}`;
}

export function reportTitle(report: CoachGuildReport): string {
  return report.title?.trim() || report.zoneName?.trim() || "Untitled report";
}

export function reportActionLabel(report: CoachGuildReport): string {
  return `${reportTitle(report)} · ${report.code}`;
}

function fightResult(fight: CoachReportFight): string {
  return fight.kill ? "Kill" : `${formatBossPercentage(fight.bossPercentage)}%`;
}

export function fightDetails(fight: CoachReportFight): string {
  const label = fight.difficultyLabel
    ? `${isolate(`${fight.difficultyLabel.charAt(0).toUpperCase()}${fight.difficultyLabel.slice(1)}`)} · `
    : "";
  return `${label}${fightResult(fight)} · ${formatFightDuration(fight.durationMs)}`;
}

export function fightActionLabel(fight: CoachReportFight): string {
  return `${isolate(fight.name)} · ${fightResult(fight)} · ${formatFightDuration(fight.durationMs)}`;
}
