import { CITATION_KINDS, type CitationKind } from "@/features/coach/frameEnums";
import { WCL_HOST } from "@/features/coach/wclSite";

// Links from coach output open only on http, https and mailto; anything else, relative links included, stays text.
const SAFE_SCHEMES = new Set(["http", "https", "mailto"]);

export function safeCoachLink(url: unknown): string | null {
  if (typeof url !== "string") return null;
  const trimmed = url.trim();
  const scheme = /^([a-z][a-z0-9+.-]*):/i.exec(trimmed)?.[1];
  return scheme && SAFE_SCHEMES.has(scheme.toLowerCase()) ? trimmed : null;
}

export type ChipModel = { kind: CitationKind; label: string; link: string | null };

function guessKind(label: string, url: string): CitationKind {
  const text = `${label} ${url}`.toLowerCase();
  if (text.includes(WCL_HOST) || text.includes("wcl")) return "wcl";
  if (text.includes("corpus") || text.includes(".md")) return "corpus";
  if (text.includes("rle")) return "rle";
  if (/^https?:\/\//i.test(url)) return "web";
  return "session";
}

function hostLabel(link: string, kind: CitationKind): string {
  try {
    const host = new URL(link).hostname;
    if (!host) return "Source";
    return kind === "web" ? host.replace(/^www\./, "") : host;
  } catch {
    return "Source";
  }
}

// Cards guess a missing kind from the label and address; a source tray shows it as a session note.
export function citationChip(citation: { label?: unknown; url?: unknown; kind?: unknown }, guess = true): ChipModel {
  const label = typeof citation.label === "string" ? citation.label.trim() : "";
  const url = typeof citation.url === "string" ? citation.url : "";
  const link = safeCoachLink(url);
  const kind = CITATION_KINDS.includes(citation.kind as CitationKind)
    ? (citation.kind as CitationKind)
    : guess
      ? guessKind(label, url)
      : "session";
  const shown = label || (link === null ? "Session note" : hostLabel(link, kind));
  return { kind, label: shown, link };
}
