// The answer of check_qmw_addon_updates: one row per add-on of the guild's own.
export interface AddonUpdateStatus {
  id: string;
  name: string;
  requiredVersion: string;
  installedVersion?: string | null;
  status: string;
  canInstall: boolean;
  needsUpdate: boolean;
  details: string;
  installTargets: string[];
}

export interface AddonUpdateCheck {
  addons: AddonUpdateStatus[];
  toolkitVersion?: string | null;
  pendingCount: number;
  warnings: string[];
  checkedAt: string;
  retailPath?: string | null;
}
