// The coach records as the native side answers them; live events carry the same shapes, any key may be missing.
export type JsonObject = Record<string, unknown>;

export interface CoachFindingCitation {
  label: string;
  url?: string | null;
  kind?: string;
}

export interface CoachFinding {
  id: string;
  guildSlug: string;
  severity: string;
  title: string;
  body: string;
  citations: CoachFindingCitation[];
  createdAt: number;
  frame?: unknown;
  canvas?: unknown;
  panel?: unknown;
}

export interface CoachFindingsPage {
  findings?: CoachFinding[];
}

export interface CoachSessionInfo {
  guildSlug: string;
  startedAt: number;
}

export interface CoachActivityEntry {
  id: string;
  guildSlug: string;
  kind: string;
  toolName: string;
  toolCallId: string;
  argsPreview: string;
  resultPreview: string;
  isError: boolean;
  text: string;
  createdAt: number;
}

export interface CoachActivityPage {
  activity?: CoachActivityEntry[];
}

export interface CoachDossierObservation {
  id: string;
  guildSlug: string;
  subjectType: string;
  subjectKey: string;
  encounterId: number | null;
  title: string;
  body: string;
  sourceRefs: unknown;
  visibility: string;
  confidence: number;
  createdAt: string;
  updatedAt: string;
}

export interface CoachDossierPage {
  observations?: CoachDossierObservation[];
}

export interface CoachGuildReport {
  code: string;
  title: string;
  startTime: number;
  endTime: number;
  zoneId: number | null;
  zoneName: string | null;
}

export interface CoachGuildReportsPage {
  guildSlug?: string;
  reports?: CoachGuildReport[];
}

export interface CoachReportFight {
  id: number;
  name: string;
  encounterId: number;
  difficulty?: number | null;
  difficultyLabel?: string | null;
  startTime: number;
  endTime: number;
  durationMs: number;
  kill: boolean;
  bossPercentage?: number | null;
  fightPercentage?: number | null;
}

export interface CoachReportFightsPage {
  reportCode?: string;
  fights?: CoachReportFight[];
}
