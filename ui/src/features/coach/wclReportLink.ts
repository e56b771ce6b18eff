import { WCL_HOST } from "@/features/coach/wclSite";

// Reading a pasted Warcraft Logs report link, and the question that pins the coach to it.
export interface WclReportLink {
  raw: string;
  normalizedUrl: string;
  reportCode: string;
  fightId?: number;
  fightLabel?: string;
}

export type WclParseResult = { ok: true; link: WclReportLink } | { ok: false; error: string };

const REPORT_PREFIXES = new Set(["reports", "report", "r"]);

function parseAddress(text: string): URL | null {
  try {
    return new URL(/^[a-z][a-z0-9+.-]*:\/\//i.test(text) ? text : `https://${text}`);
  } catch {
    return null;
  }
}

function pathParts(pieces: string[]): { code: string; fight?: string } {
  if (REPORT_PREFIXES.has(pieces[0] ?? ""))
    return { code: pieces[1] ?? "", fight: pieces[0] === "r" ? pieces[2] : undefined };
  return { code: pieces.length === 1 ? pieces[0]! : "" };
}

export function parseWclReportUrl(input: string): WclParseResult {
  const raw = input.trim();
  if (!raw) return { ok: false, error: "Paste a Warcraft Logs report URL." };
  const url = parseAddress(raw);
  if (!url) return { ok: false, error: "That does not look like a valid URL." };
  const host = url.hostname.toLowerCase();
  if (host !== WCL_HOST && host !== `www.${WCL_HOST}`) return { ok: false, error: `Use a ${WCL_HOST} report URL.` };

  const { code, fight: pathFight } = pathParts(url.pathname.split("/").filter(Boolean));
  if (!/^[A-Za-z0-9]+$/.test(code))
    return { ok: false, error: "Could not find the Warcraft Logs report code in that URL." };

  const fragmentFight = new URLSearchParams(url.hash.replace(/^#/, "")).get("fight");
  const fight = [url.searchParams.get("fight"), fragmentFight, pathFight].find((value) => !!value) ?? undefined;
  const link: WclReportLink = { raw, normalizedUrl: url.href, reportCode: code };
  if (fight !== undefined) {
    if (/^[0-9]+$/.test(fight)) link.fightId = Number(fight);
    else link.fightLabel = fight;
  }
  return { ok: true, link };
}

// The fight of a link as the coach view shows it: its number, else its label.
export function fightOf(link: WclReportLink): string | undefined {
  return link.fightId !== undefined ? String(link.fightId) : link.fightLabel;
}

export function buildWclAnalysisRequest(link: WclReportLink, focus: string, phase: string): string {
  const fightId = link.fightId !== undefined && link.fightId !== 0 ? link.fightId : undefined;
  const fightLabel = link.fightId === 0 ? undefined : link.fightLabel;
  const fightPart =
    fightId !== undefined ? `, fightId=${fightId}` : fightLabel !== undefined ? `, fight=${fightLabel}` : "";
  const trimmedFocus = focus.trim();
  return [
    `[target=specific-wcl-url, reportCode=${link.reportCode}${fightPart}]`,
    `Warcraft Logs URL: ${link.normalizedUrl}`,
    "Analyze only this Warcraft Logs report URL. Do not switch to recent guild reports, the live watcher, or unrelated pulls unless this URL cannot be resolved.",
    fightId !== undefined
      ? "The URL points to a specific fight. Treat that fight as the primary pull and start with wcl_report plus wcl_pull_snapshot before drilling into deaths, damage taken, defensives, raid cooldowns, lust timing, phase windows, and a kill comparison when useful."
      : "The URL does not include a numeric fight id. Start with wcl_report plus wcl_fights for this report, choose the most relevant progression wipe from this report only, then analyze that pull thoroughly.",
    phase && phase !== "all" ? `Phase filter: ${phase}.` : "Phase filter: all phases.",
    trimmedFocus
      ? `User focus: ${trimmedFocus}`
      : "User focus: full wipe review. Find what killed us, who/what repeated, which cooldowns or assignments need changes, and the next-pull calls.",
    "Emit exactly one direct v3 coach-ui-frame JSON block. Build a thorough frame with timeline/evidence, repeated-player or ability patterns, supporting comparison/corpus context when available, and a final next-pull ActionDock summary. If the likely fix is cooldown/lust coverage, compare our timing to successful kills or strategy references before assigning changes.",
  ].join("\n");
}
