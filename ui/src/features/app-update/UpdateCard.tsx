type UpdateCardProps = { appVersion: string; wowPath: string; setStatus: (text: string) => void };

export function UpdateCard({ appVersion }: UpdateCardProps) {
  return (
    <div className="settings-status">
      <div className="settings-status-text">
        <div className="settings-status-title">Quillmarrow</div>
        <div className="settings-status-sub mono">v{appVersion}</div>
      </div>
    </div>
  );
}
