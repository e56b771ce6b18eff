// The preset records the native side answers, in its JSON form.

export interface TimelineSummary {
  encounterId: string;
  difficulty: string;
  profile: string;
  reminderCount: number;
  audioCueCount: number;
  labels?: string[];
}

// What accepting a preset would write and keep; counts and lists are left out while empty or zero.
export interface PresetImpact {
  writeSummary: string;
  writeFiles?: string[];
  preserveSummary?: string[];
  warnings?: string[];
  reminderCount?: number;
  audioCueCount?: number;
  conflictWindowSeconds?: number;
  timelines?: TimelineSummary[];
}

export interface BackupFile {
  addon: string;
  accountKey: string;
  originalPath: string;
  backupPath: string;
}

// One SavedVariables backup made by an acceptance; the list comes oldest first.
export interface PresetBackup {
  id: string;
  createdAt: string;
  presetId: string;
  presetVersion: string;
  files: BackupFile[];
}
