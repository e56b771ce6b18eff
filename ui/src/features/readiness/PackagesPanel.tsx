import { useStatusLine } from "@/shared/useFrame";
import { PackagesView } from "@/features/readiness/PackagesView";
import { usePackageListLayout } from "@/features/readiness/usePackageListLayout";
import { useReadinessActions } from "@/features/readiness/useReadinessActions";
import { useScan } from "@/features/readiness/useScan";

// The package list on the frame's last scan, drawn as the player left it, with the readiness actions.
export function PackagesPanel() {
  const { packageRows, cleanupSuggestions } = useScan();
  const layout = usePackageListLayout();
  const actions = useReadinessActions();
  const { busy } = useStatusLine();
  return (
    <PackagesView
      rows={packageRows}
      cleanupSuggestions={cleanupSuggestions}
      layout={layout}
      actions={actions}
      busy={busy}
    />
  );
}
