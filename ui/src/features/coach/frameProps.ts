import { z } from "zod";
import {
  CITATION_KINDS,
  DENSITIES,
  LAYOUT_MODES,
  optionalToneSchema,
  prioritySchema,
  SCOPES,
  SEVERITIES,
  TEXT_TONES,
  toneSchema,
  TREND_DIRECTIONS,
  TRENDS,
} from "@/features/coach/frameEnums";

// Property schemas of the coach's component catalogue. Texts are trimmed before their length is checked.
const textUpTo = (max: number) => z.string().trim().max(max);
const text = (max: number) => z.string().trim().min(1).max(max);
const optionalText = (max: number) => textUpTo(max).optional();
const phase = textUpTo(40)
  .nullable()
  .optional()
  .transform((value) => value ?? undefined);
const severity = (fallback: (typeof SEVERITIES)[number]) => z.enum(SEVERITIES).default(fallback);
const integers = (max: number) => z.array(z.number().int()).max(max).optional();
const density = z.enum(DENSITIES).default("comfortable");

function isAbsoluteUrl(value: string): boolean {
  try {
    new URL(value);
    return true;
  } catch {
    return false;
  }
}

const citationSchema = z.object({
  label: text(200),
  url: z.string().refine(isAbsoluteUrl, { message: "url must be an absolute URL" }).optional(),
  kind: z.enum(CITATION_KINDS).optional(),
});

const citations = z.array(citationSchema).min(1).max(10).optional();

const evidenceRow = z.object({
  label: text(140),
  value: optionalText(100),
  detail: optionalText(320),
  source: optionalText(160),
  tone: optionalToneSchema,
});

const stat = z.object({ label: text(80), value: text(80), detail: optionalText(180) });

const timelineEvent = (labelMax: number, detailMax: number) =>
  z.object({ time: text(24), label: text(labelMax), detail: optionalText(detailMax), severity: severity("info") });

export const COMPONENT_PROPS = {
  CoachFrame: z.object({
    title: text(120).optional(),
    eyebrow: optionalText(80),
    summary: optionalText(1200),
    severity: severity("info"),
    scope: z.enum(SCOPES).optional(),
    phase,
    density,
  }),
  AlertLane: z.object({ title: optionalText(100), description: optionalText(260), emptyText: optionalText(180) }),
  RaidAlert: z.object({
    title: text(140),
    body: optionalText(1200),
    severity: severity("warning"),
    scope: z.enum(SCOPES).optional(),
    phase,
    pullRefs: integers(20),
    owner: optionalText(80),
    timing: optionalText(80),
  }),
  FrameGrid: z.object({
    columns: z.number().int().min(1).max(3).default(2),
    density,
    gap: z.enum(["compact", "normal"]).default("normal"),
  }),
  InsightCard: z.object({ title: text(120), body: optionalText(1200), eyebrow: optionalText(80), tone: toneSchema }),
  MetricGrid: z.object({
    items: z
      .array(
        z.object({
          label: text(80),
          value: text(80),
          detail: optionalText(180),
          trend: z.enum(TRENDS).optional(),
          severity: z.enum(SEVERITIES).optional(),
          tone: optionalToneSchema,
        }),
      )
      .min(1)
      .max(12),
  }),
  EvidenceTable: z
    .object({
      columns: z.array(textUpTo(80)).max(6).optional(),
      items: z.array(evidenceRow).min(1).max(12).optional(),
      rows: z.array(evidenceRow).min(1).max(12).optional(),
    })
    .refine((props) => (props.items?.length ?? 0) > 0 || (props.rows?.length ?? 0) > 0, {
      message: "EvidenceTable requires items[] or rows[]",
    }),
  Timeline: z.object({ title: optionalText(120), events: z.array(timelineEvent(140, 260)).min(1).max(16) }),
  ActionDock: z.object({
    title: optionalText(120),
    items: z
      .array(
        z.object({
          action: text(180),
          owner: optionalText(60),
          timing: optionalText(60),
          priority: prioritySchema,
          done: z.boolean().optional(),
        }),
      )
      .min(1)
      .max(10),
  }),
  PlayerCallout: z
    .object({
      player: text(80).optional(),
      name: text(80).optional(),
      role: optionalText(40),
      className: optionalText(40),
      summary: text(420),
      patterns: z.array(text(180)).max(8).optional(),
      stats: z.array(stat).max(8).optional(),
    })
    .refine((props) => props.player !== undefined || props.name !== undefined, {
      message: "PlayerCallout requires player or name",
    }),
  SourceTray: z
    .object({ citations, sources: citations })
    .refine((props) => (props.citations?.length ?? 0) > 0 || (props.sources?.length ?? 0) > 0, {
      message: "SourceTray requires citations[] or sources[]",
    }),
  CoachLayout: z.object({ mode: z.enum(LAYOUT_MODES).default("analysis"), density }),
  FindingHeader: z.object({
    title: text(120),
    eyebrow: optionalText(80),
    severity: severity("info"),
    scope: optionalText(40),
    phase,
  }),
  Section: z.object({ title: optionalText(100), description: optionalText(260) }),
  TextBlock: z.object({ body: text(1200), tone: z.enum(TEXT_TONES).default("default") }),
  MetricRow: z.object({
    label: text(80),
    value: text(80),
    detail: optionalText(160),
    trend: z.enum(TRENDS).optional(),
  }),
  EvidenceList: z.object({
    items: z
      .array(z.object({ label: text(120), detail: optionalText(260), source: optionalText(120) }))
      .min(1)
      .max(8),
  }),
  PullTimeline: z.object({ events: z.array(timelineEvent(120, 220)).min(1).max(12) }),
  PlayerDossier: z.object({
    player: text(80),
    role: optionalText(40),
    className: optionalText(40),
    summary: text(360),
    patterns: z.array(text(160)).max(6).optional(),
  }),
  TrendStrip: z.object({
    label: text(80),
    points: z.array(z.number()).min(2).max(24),
    unit: optionalText(20),
    direction: z.enum(TREND_DIRECTIONS).default("lower-is-better"),
  }),
  ActionList: z.object({
    items: z
      .array(
        z.object({
          action: text(180),
          owner: optionalText(60),
          timing: optionalText(40),
          done: z.boolean().optional(),
        }),
      )
      .min(1)
      .max(8),
  }),
  SourceLink: citationSchema,
} as const;

export type ComponentName = keyof typeof COMPONENT_PROPS;
export type ComponentProps<K extends ComponentName> = z.output<(typeof COMPONENT_PROPS)[K]>;
