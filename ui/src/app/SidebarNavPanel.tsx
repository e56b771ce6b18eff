import { useShowView } from "@/shared/navigation";
import { useReadViewer } from "@/shared/useFrame";
import type { ViewId } from "@/shared/viewId";
import { SidebarNav } from "@/app/SidebarNav";
import { useScan } from "@/features/readiness/useScan";

// The navigation on the frame's viewer and last scan: its locks, the packages needing attention, and
// the frame's way to the view picked.
export function SidebarNavPanel({ view }: { view: ViewId }) {
  const { summary, featureGates } = useScan();
  const readViewer = useReadViewer();
  const showView = useShowView();
  return (
    <SidebarNav
      view={view}
      onViewChange={showView}
      attentionCount={summary.requiredAttention.length}
      viewer={readViewer}
      featureGates={featureGates}
    />
  );
}
