import { PageFrame } from '../src/components/PageFrame';
import { useSessionMarker } from '../src/features/auth/lib/useSessionMarker';

export default function WidgetLitePage() {
  const marker = useSessionMarker();
  return (
    <div data-session={marker}>
      <PageFrame route="/widget-lite" />
    </div>
  );
}
