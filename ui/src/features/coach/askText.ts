import type { AskPhase, AskScope } from "@/features/coach/askOptions";
import {
  buildWclAnalysisRequest,
  fightOf,
  parseWclReportUrl,
  type WclParseResult,
} from "@/features/coach/wclReportLink";

// What a question sends to the coach, for the live session or for one pasted report.
export function liveQuestionText(scope: AskScope, phase: AskPhase, pull: string, question: string): string {
  return `[scope=${scope}, phase=${phase}, pull=${pull}] ${question}`;
}

// The link field wins; with it blank the question itself is the link and there is no focus.
export function wclTarget(linkField: string, question: string): { parsed: WclParseResult; focus: string } {
  const link = linkField.trim();
  return link
    ? { parsed: parseWclReportUrl(link), focus: question }
    : { parsed: parseWclReportUrl(question), focus: "" };
}

export type WclQuestion = { ok: true; text: string; status: string } | { ok: false; error: string };

export function wclQuestion(linkField: string, question: string, phase: AskPhase, coachName: string): WclQuestion {
  const { parsed, focus } = wclTarget(linkField, question);
  if (!parsed.ok) return { ok: false, error: parsed.error || "Paste a Warcraft Logs report URL in either URL field." };
  const status =
    parsed.link.fightId !== undefined
      ? `${coachName} analyzing WCL fight ${parsed.link.fightId}.`
      : `${coachName} analyzing WCL report.`;
  return { ok: true, text: buildWclAnalysisRequest(parsed.link, focus, phase), status };
}

// The report and fight the ask box is pinned to, as its context line shows them.
export function wclContext(linkField: string, question: string): { report: string; fight?: string } {
  const fromField = linkField.trim() ? parseWclReportUrl(linkField) : null;
  const parsed = fromField ?? (question.trim() ? parseWclReportUrl(question) : null);
  if (!parsed?.ok) return { report: "pending" };
  return { report: parsed.link.reportCode, fight: fightOf(parsed.link) };
}
