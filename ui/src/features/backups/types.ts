// One indexed install or removal in the backup set, newest first in the list.
export interface BackupListEntry {
  installId: string;
  packageId: string;
  packageName: string;
  recordCount: number;
  path: string;
  createdAt: string;
}
