// How the package list is drawn: its density and the one row opened for detail.
import { useState } from "react";

export type PackageDensity = "roomy" | "compact";

export function usePackageListLayout() {
  const [density, setDensity] = useState<PackageDensity>("roomy");
  const [expandedId, setExpandedId] = useState<string | null>(null);
  return { density, setDensity, expandedId, setExpandedId };
}

export type PackageListLayout = ReturnType<typeof usePackageListLayout>;
