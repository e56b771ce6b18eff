// How the package list is drawn: its density and the one row opened for detail, kept while the page
// lives so the list looks the same when the player comes back to it.
import { frameSlice, sliceValue, useSliceValue } from "@/shared/frameSlice";

export type PackageDensity = "roomy" | "compact";

const layoutSlice = frameSlice(() => ({
  density: sliceValue<PackageDensity>("roomy"),
  expandedId: sliceValue<string | null>(null),
}));

export function usePackageListLayout() {
  const layout = layoutSlice.use();
  return {
    density: useSliceValue(layout.density),
    setDensity: layout.density.set,
    expandedId: useSliceValue(layout.expandedId),
    setExpandedId: layout.expandedId.set,
  };
}

export type PackageListLayout = ReturnType<typeof usePackageListLayout>;
