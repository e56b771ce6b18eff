import { useShowView } from "@/shared/navigation";
import { useStatusLine } from "@/shared/useFrame";
import { RaidCheckView } from "@/features/readiness/RaidCheckView";
import { useReadinessActions } from "@/features/readiness/useReadinessActions";
import { useScan } from "@/features/readiness/useScan";

// Raid Check on the frame's last scan, with the readiness actions.
export function RaidCheckPanel() {
  const scan = useScan();
  const actions = useReadinessActions();
  const { busy } = useStatusLine();
  const showView = useShowView();
  return (
    <RaidCheckView
      scan={scan}
      actions={actions}
      busy={busy}
      onScan={actions.scanNow}
      onOpenSettings={() => showView("settings")}
    />
  );
}
