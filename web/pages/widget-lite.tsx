import { WidgetPage as Widget } from '@/features/widget';

// Like /widget: no session of its own, the cloud client loads only when it needs the service.
export default function WidgetLitePage() {
  return <Widget route="/widget-lite" />;
}
