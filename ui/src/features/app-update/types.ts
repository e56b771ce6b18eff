// The self-update records as the native side writes them.
export type AppRelease = {
  platform: string;
  version: string;
  url: string;
  sha256: string;
  notes: string;
  publishedAt: string;
  sizeBytes?: number;
};

export type AppUpdateStatus = {
  currentVersion: string;
  latest?: AppRelease;
  updateAvailable: boolean;
  warnings: string[];
  checkedAt: string;
  source?: string | null;
  supported: boolean;
};

export type StagedAppUpdate = {
  version: string;
  installerPath: string;
  sha256: string;
  sizeBytes: number;
  stagedAt: string;
};

export type AppUpdateProgress = {
  version: string;
  downloadedBytes: number;
  totalBytes?: number;
  percent: number | null;
  phase: string;
  message?: string;
};

export const UPDATE_PROGRESS_CHANNEL = "app-update://progress";
