// The latest-version check's answer and the catalogue document it carries.
import type { ManagedPackage } from "@/native/types";

export interface ManifestDocument {
  schemaVersion: number;
  name: string;
  version: string;
  generatedAt?: string;
  packages: ManagedPackage[];
}

export interface PackageUpdate {
  packageId: string;
  previousVersion: string;
  latestVersion: string;
  sourceLabel: string;
}

export interface LatestResult {
  manifest: ManifestDocument;
  updates: PackageUpdate[];
  warnings: string[];
  checkedAt: string;
}
