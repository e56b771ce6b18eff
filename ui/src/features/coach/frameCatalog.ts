import { defineCatalog } from "@json-render/core";
import { schema } from "@json-render/react/schema";
import { COMPONENT_PROPS, type ComponentName } from "@/features/coach/frameProps";

// The only components a coach frame may name: the current set first, then the older ones kept for old findings.
const DESCRIPTIONS: Record<ComponentName, string> = {
  CoachFrame: "Root analysis canvas. Owns title, summary, severity, scope, phase, and density.",
  AlertLane: "Warning lane for one or more RaidAlert components.",
  RaidAlert: "High-signal raid warning with optional owner, timing, phase, and pull refs.",
  FrameGrid: "Responsive grid layout for metrics, evidence, callouts, and insight blocks.",
  InsightCard: "Focused prose insight backed by evidence or strategy context.",
  MetricGrid: "Compact KPI cells with label, value, detail, trend, tone, and severity.",
  EvidenceTable: "Evidence rows for log facts, comparisons, and source-backed observations.",
  Timeline: "Ordered pull/mechanic/death/cooldown events.",
  ActionDock: "Concrete next-pull assignments or reminder lines.",
  PlayerCallout: "Single-player pattern, role/class context, stats, and repeated issues.",
  SourceTray: "Citation chips for WCL, corpus, web, RLE, or session sources.",
  CoachLayout: "Legacy v2 root panel container retained for old rows only.",
  FindingHeader: "Legacy v2 heading block retained for old rows only.",
  Section: "Legacy v2 section container retained for old rows only.",
  TextBlock: "Legacy v2 prose block retained for old rows only.",
  MetricRow: "Legacy v2 single metric row retained for old rows only.",
  EvidenceList: "Legacy v2 evidence list retained for old rows only.",
  PullTimeline: "Legacy v2 timeline retained for old rows only.",
  PlayerDossier: "Legacy v2 player dossier retained for old rows only.",
  TrendStrip: "Legacy v2 sparkline strip retained for old rows only.",
  ActionList: "Legacy v2 action list retained for old rows only.",
  SourceLink: "Legacy v2 source chip retained for old rows only.",
};

export const coachFrameCatalog = defineCatalog(schema, {
  components: Object.fromEntries(
    (Object.keys(COMPONENT_PROPS) as ComponentName[]).map((name) => [
      name,
      { props: COMPONENT_PROPS[name], description: DESCRIPTIONS[name] },
    ]),
  ) as { [K in ComponentName]: { props: (typeof COMPONENT_PROPS)[K]; description: string } },
  actions: {},
});

export const COMPONENT_NAMES = coachFrameCatalog.componentNames as [ComponentName, ...ComponentName[]];
